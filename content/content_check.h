// Checking the game's design-time content as a whole, without starting it: the level list and
// every level asset (level_assets.h), and the scene catalogue with the full check against the
// scenes this game builds (scene_catalogue_check.h). Also the checks of single assets from their
// bytes, which never touch the disk and never throw (for fuzzing and tools).
#pragma once

#include <string_view>
#include <vector>

#include "framework/content_problem.h"

namespace content {

// Every problem of the shipped content, in the order level list, level assets, catalogue; empty
// when all is sound. Registers the game's scenes (RegisterContent) if that has not happened.
std::vector<quorvel::ContentProblem> CheckAllContent();

// A level asset's bytes against the show's vocabulary.
std::vector<quorvel::ContentProblem> CheckLevelAssetBytes(std::string_view bytes,
                                                          std::string_view file);
// A scene catalogue's bytes against this game's scenes, loaded by name (reads no settings).
std::vector<quorvel::ContentProblem> CheckSceneCatalogueBytes(std::string_view bytes,
                                                              std::string_view file);

}  // namespace content
