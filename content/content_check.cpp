// The whole-content check and the single-asset checks from bytes.
#include "content/content_check.h"

#include <algorithm>

#include "content/content.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/show_vocabulary.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "platform/core/scene_manager.h"
#include "platform/services/files.h"
#include "platform/services/resources.h"

namespace content {
namespace {

// Feeds level assets and scene catalogues to the shared rule checkers, together with this game's
// own show vocabulary and scene names, and returns the problems they find. The whole check reads
// the catalogue from its file, while the two byte checks work on text the caller already holds.
// Both catalogue paths register the content before they make their rules, and both tell level
// scenes apart by the same name lookup.
bool IsLevelScene(std::string_view name) {
  const auto& levels = LevelSceneNames();
  return std::find(levels.begin(), levels.end(), name) != levels.end();
}

// The full rules of this game's scenes, loading as the settings say.
quorvel::SceneCatalogueRules GameCatalogueRules() {
  // The scenes are registered before the rules are made, so a rule that asks which scenes exist
  // finds them.
  RegisterContent();
  return quorvel::FullCatalogueRules(IsLevelScene);
}

}  // namespace

std::vector<quorvel::ContentProblem> CheckAllContent() {
  std::vector<quorvel::ContentProblem> problems = CheckAllLevelContent();
  const std::string file = quorvel::CatalogueFile();
  std::string error;
  auto text = gs::Files::ReadText(gs::Resources::PathOf(file), &error);
  if (!text) {
    // An unreadable catalogue becomes one problem carrying the read error. The level problems
    // gathered before it are still returned.
    problems.push_back({file, "", "", "cannot be read: " + error});
    return problems;
  }
  auto found = quorvel::CheckSceneCatalogueText(*text, file, GameCatalogueRules());
  problems.insert(problems.end(), found.begin(), found.end());
  return problems;
}

std::vector<quorvel::ContentProblem> CheckLevelAssetBytes(std::string_view bytes,
                                                          std::string_view file) {
  return glam::CheckLevelAssetText(bytes, file, ShowVocabulary());
}

std::vector<quorvel::ContentProblem> CheckSceneCatalogueBytes(std::string_view bytes,
                                                              std::string_view file) {
  // Loading by name, so that neither the settings nor the addressable catalogue are read.
  RegisterContent();
  quorvel::SceneCatalogueRules rules;
  rules.notLevels = quorvel::ReservedSceneNames();
  // The registry is asked when the rule runs, not when it is set up, so a name passes only if its
  // scene is registered by then.
  rules.isScene = [](std::string_view name) { return gs::SceneManager::IsRegistered(name); };
  rules.isLevelScene = IsLevelScene;
  return quorvel::CheckSceneCatalogueText(bytes, file, rules);
}

}  // namespace content
