// Checking the scene catalogue for entries that can never work, each problem with the file, the
// field and the value:
//  - a SceneType other than 0 (Default) or 1 (Tutorial);
//  - a level scene that is the splash or the loading screen: loading it as a level starts that
//    screen again, which loads the level again, for ever;
//  - two tutorial scenes with one Guid: winning one records both as played, so the level order
//    counts one scene and drops two, and runs out of scenes;
//  - with a full check: no level scene at all (the level order fails on it too, with an
//    out-of-range error), and a scene the game cannot build, by name through the scene service
//    or by key through the addressable catalogue, as the settings' LevelLoadMethod loads them.
// Left alone as possibly meant: ordinary scenes listed twice (they come round more often in the
// cycle), an ordinary scene sharing a tutorial's Guid (a different scene to the level order), and
// members the catalogue does not know.
//
// The level order checks the catalogue when it first takes it (without the full check, which
// needs the game's scenes registered); a content check runs the full one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/content_problem.h"
#include "framework/scenes/scene_data_container.h"

namespace quorvel {

struct SceneCatalogueRules {
  // Scenes that are never a level (the splash); the catalogue's loading screen never is either.
  std::vector<std::string> notLevels;
  // Level scenes load by their Guid through the addressable catalogue, else by SceneName.
  bool byKey = false;
  // When set (a full check): whether the scene service can build a scene of this name.
  std::function<bool(std::string_view)> isScene;
  // When set: whether a scene of this name is a level scene (not a demo or a menu).
  std::function<bool(std::string_view)> isLevelScene;
};

// Marks NAME as a scene that is never a level (the app's splash). Kept for the whole process.
void ReserveSceneName(std::string name);
const std::vector<std::string>& ReservedSceneNames();

// The rules the level order checks with: the reserved names and the settings' load method.
SceneCatalogueRules CatalogueRulesOfThisRun();
// The same with the full check: the scenes registered with the scene service.
SceneCatalogueRules FullCatalogueRules(std::function<bool(std::string_view)> isLevelScene = {});

std::vector<ContentProblem> CheckSceneCatalogue(const SceneDataContainer& catalogue,
                                                std::string_view file,
                                                const SceneCatalogueRules& rules);

// Reads a catalogue from TEXT as it would be read from disk and checks it: text that is not
// JSON, nested too deep or of the wrong shape is one problem. OUT, when given, receives the
// catalogue if it could be read. Never throws.
std::vector<ContentProblem> CheckSceneCatalogueText(std::string_view text, std::string_view file,
                                                    const SceneCatalogueRules& rules,
                                                    SceneDataContainer* out = nullptr);

// The catalogue's file name in the resource folder ("SceneData.json").
std::string CatalogueFile();

}  // namespace quorvel
