// The scene catalogue check.
#include "framework/scenes/scene_catalogue_check.h"

#include <algorithm>
#include <optional>

#include "framework/json_fields.h"
#include "framework/quorvel_settings.h"
#include "platform/core/scene_manager.h"
#include "platform/services/addressables.h"
#include "platform/services/json_input.h"

namespace quorvel {
namespace {

// Checks a scene catalogue against a set of rules and gathers what it finds as a list of problems.
// The rules come from a process-wide list of reserved names and the settings, and a full check
// adds scene lookups. Names must be reserved before the rules are built, because the rules take a
// copy of the list. Catalogue text is parsed and read first, then goes through the same check.
std::vector<std::string>& Reserved() {
  static std::vector<std::string> names;
  return names;
}

std::string Quoted(std::string_view text) {
  return ShownValue(nlohmann::ordered_json(std::string(text)));
}

}  // namespace

void ReserveSceneName(std::string name) {
  auto& names = Reserved();
  // A name already listed is not added again, so repeated calls leave one entry.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

const std::vector<std::string>& ReservedSceneNames() {
  return Reserved();
}

SceneCatalogueRules CatalogueRulesOfThisRun() {
  SceneCatalogueRules rules;
  rules.notLevels = ReservedSceneNames();
  const QuorvelSettings* settings = QuorvelSettings::Instance();
  // Without settings the scenes are checked as loading by name.
  rules.byKey = settings && settings->LevelLoadMethod == LevelLoadMethod::Addressables;
  return rules;
}

SceneCatalogueRules FullCatalogueRules(std::function<bool(std::string_view)> isLevelScene) {
  SceneCatalogueRules rules = CatalogueRulesOfThisRun();
  // Setting isScene is what turns the full check on; an empty isLevelScene leaves out only the
  // level-scene test.
  rules.isScene = [](std::string_view name) { return gs::SceneManager::IsRegistered(name); };
  rules.isLevelScene = std::move(isLevelScene);
  return rules;
}

std::string CatalogueFile() {
  return SceneDataContainer::AssetName() + ".json";
}

std::vector<ContentProblem> CheckSceneCatalogue(const SceneDataContainer& catalogue,
                                                std::string_view file,
                                                const SceneCatalogueRules& rules) {
  std::vector<ContentProblem> problems;
  auto problem = [&](std::string field, std::string value, std::string what) {
    problems.push_back({std::string(file), std::move(field), std::move(value), std::move(what)});
  };
  const std::string& loading = catalogue.LoadingScreen.SceneName;
  auto reserved = [&](std::string_view name) {
    return std::find(rules.notLevels.begin(), rules.notLevels.end(), name) != rules.notLevels.end();
  };

  if (reserved(loading))
    problem("LoadingScreen.SceneName", Quoted(loading),
            "is the splash scene, which would load the level again on every level load");
  // An empty loading screen name is not reported here.
  if (rules.isScene && !loading.empty() && !rules.isScene(loading))
    problem("LoadingScreen.SceneName", Quoted(loading), "names no scene the game has");

  if (rules.isScene && catalogue.Scenes.empty())
    problem("Scenes", "[]", "holds no level scene, so no level can ever be played");
  for (std::size_t i = 0; i < catalogue.Scenes.size(); ++i) {
    const SceneData& scene = catalogue.Scenes[i];
    const std::string path = "Scenes[" + std::to_string(i) + "]";
    // An enum with a fixed underlying type can hold any number of that type, so a value such as 2
    // can reach this test.
    if (scene.SceneType != SceneType::Default && scene.SceneType != SceneType::Tutorial)
      problem(path + ".SceneType", std::to_string(static_cast<int>(scene.SceneType)),
              "should be 0 (Default) or 1 (Tutorial)");

    // The scene it loads: by key through the addressable catalogue, or by name.
    std::string keyField = path + (rules.byKey ? ".Guid" : ".SceneName");
    std::string keyValue = Quoted(rules.byKey ? scene.Guid : scene.SceneName);
    // This is the scene the entry would end up loading. By key it is looked up from the Guid and
    // can be unset, so the entry's own SceneName plays no part then.
    std::optional<std::string> name = scene.SceneName;
    if (rules.byKey) name = gs::Addressables::SceneNameOf(scene.Guid);
    // A match here ends the name tests for this entry, so it gets one problem for its name and not
    // several. An unset name falls through to the full check, and without that check it goes
    // unreported.
    if (name && (reserved(*name) || (!loading.empty() && *name == loading))) {
      problem(keyField, keyValue,
              "loads the " + std::string(reserved(*name) ? "splash" : "loading screen") +
                  " scene '" + *name +
                  "' as a level; it would load the level again, for ever, and never be played");
    } else if (rules.isScene) {
      // The order matters: the name is dereferenced only once it is known to be set, and
      // isLevelScene is asked only about scenes that exist.
      if (!name)
        problem(keyField, keyValue, "is no key of the addressable catalogue");
      else if (!rules.isScene(*name))
        problem(keyField, keyValue, "names no scene the game has (scene '" + *name + "')");
      else if (rules.isLevelScene && !rules.isLevelScene(*name))
        problem(keyField, keyValue, "names the scene '" + *name + "', which is no level scene");
    }

    if (scene.SceneType != SceneType::Tutorial) continue;
    // Looking only at earlier entries reports a pair once, at the later one. With tutorials at 0,
    // 2 and 5 sharing a Guid, entries 2 and 5 each get one problem naming Scenes[0], because the
    // search stops at its first match. Two empty Guids count as equal too.
    for (std::size_t j = 0; j < i; ++j) {
      const SceneData& earlier = catalogue.Scenes[j];
      if (earlier.SceneType == SceneType::Tutorial && earlier.Guid == scene.Guid) {
        problem(path + ".Guid", Quoted(scene.Guid),
                "is also the Guid of the tutorial scene Scenes[" + std::to_string(j) +
                    "]; winning one would mark both as played and the level order would run "
                    "out of scenes");
        break;
      }
    }
  }
  return problems;
}

std::vector<ContentProblem> CheckSceneCatalogueText(std::string_view text, std::string_view file,
                                                    const SceneCatalogueRules& rules,
                                                    SceneDataContainer* out) {
  nlohmann::ordered_json json;
  std::string error;
  if (!gs::ParseJsonLimited(text, json, error))
    return {{std::string(file), "", "", "is not valid JSON: " + error}};
  SceneDataContainer catalogue;
  // A read error becomes a single problem, and out is left untouched, as it is after a parse
  // error.
  try {
    FromJson(json, std::string(), catalogue);
  } catch (const std::exception& e) {
    return {{std::string(file), "", "", std::string("cannot be read: ") + e.what()}};
  }
  auto problems = CheckSceneCatalogue(catalogue, file, rules);
  // The move has to follow the check, which still reads the catalogue. The catalogue is handed out
  // even when the check found problems in it.
  if (out) *out = std::move(catalogue);
  return problems;
}

}  // namespace quorvel
