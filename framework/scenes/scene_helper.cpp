// The level-to-scene mapping and the record of won tutorial scenes.
#include "framework/scenes/scene_helper.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "platform/core/log.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/resources.h"

namespace quorvel {
namespace {
struct RunState {
  std::shared_ptr<const SceneDataContainer> container;  // kept for the run once taken
  LevelData* subscribedTo = nullptr;
  gs::SubscriptionId subscription = 0;
  std::string lastIgnoredWarning;  // said once, not on every level
};
RunState& State() {
  static RunState state;
  return state;
}

bool Contains(const std::vector<const SceneData*>& list, const SceneData& scene) {
  return std::any_of(list.begin(), list.end(),
                     [&](const SceneData* s) { return s->Equals(&scene); });
}

bool IsCatalogueTutorial(const std::vector<SceneData>& scenes, const SceneData& entry) {
  return std::any_of(scenes.begin(), scenes.end(), [&](const SceneData& s) {
    return s.SceneType == SceneType::Tutorial && s.Equals(&entry);
  });
}

// "Name (guid), Name (guid) and 3 more".
std::string Describe(const std::vector<const SceneData*>& entries) {
  constexpr std::size_t kNamed = 5;
  std::string text;
  for (std::size_t i = 0; i < entries.size() && i < kNamed; ++i) {
    if (i > 0) text += ", ";
    // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
    text += '\'' + gs::Utf8Printable(entries[i]->SceneName) + "' (" +
            gs::Utf8Printable(entries[i]->Guid) + ")";
  }
  if (entries.size() > kNamed) text += " and " + std::to_string(entries.size() - kNamed) + " more";
  return text;
}

// The played entries that count for the mapping: each won tutorial scene of the catalogue once,
// in the order won. Entries for scenes the catalogue lacks (an older catalogue's tutorials) and
// repeats are left in the record but do not count; one warning names them.
std::vector<const SceneData*> CountedPlayed(const std::vector<SceneData>& scenes,
                                            const std::vector<SceneData>& played, RunState& state) {
  std::vector<const SceneData*> counted, unknown, repeated;
  for (const auto& entry : played) {
    if (!IsCatalogueTutorial(scenes, entry))
      unknown.push_back(&entry);
    else if (Contains(counted, entry))
      repeated.push_back(&entry);
    else
      counted.push_back(&entry);
  }
  if (unknown.empty() && repeated.empty()) return counted;
  // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
  std::string warning = '\'' + gs::Utf8Printable(Game::FilePath()) +
                        "': gameData.playedTutorialScenes has entries that do not count when "
                        "choosing level scenes (they stay in the record):";
  if (!unknown.empty())
    warning += " not a tutorial scene of the catalogue '" + SceneDataContainer::AssetName() +
               "': " + Describe(unknown) + ";";
  if (!repeated.empty()) warning += " counted once, repeated: " + Describe(repeated) + ";";
  warning.pop_back();
  if (warning != state.lastIgnoredWarning) {
    gs::Log::Warning(warning);
    state.lastIgnoredWarning = warning;
  }
  return counted;
}
}  // namespace

const SceneDataContainer& SceneHelper::DataContainer() {
  RunState& s = State();
  if (!s.container) {
    const SceneDataContainer* asset = SceneDataContainer::Instance();
    const SceneCatalogueRules rules = CatalogueRulesOfThisRun();
    if (!asset) {
      // There but unreadable: the error names the file and what is wrong with it.
      const std::string name = SceneDataContainer::AssetName();
      if (auto text = gs::Files::ReadText(gs::Resources::PathOf(name)))
        ThrowIfAny(CheckSceneCatalogueText(*text, CatalogueFile(), rules));
      throw std::out_of_range("the scene catalogue '" + name + "' is missing");
    }
    // A catalogue that can never work is refused here, before any level scene is loaded.
    ThrowIfAny(CheckSceneCatalogue(*asset, CatalogueFile(), rules));
    // Keep our own copy so the mapping stays the same for the whole run.
    s.container = std::make_shared<const SceneDataContainer>(*asset);
  }
  return *s.container;
}

void SceneHelper::Init() {
  RunState& s = State();
  LevelData& levelData = Game::LevelData();
  if (s.subscribedTo == &levelData) return;
  s.subscribedTo = &levelData;
  s.subscription = levelData.StateChanged.Subscribe(
      [](LevelState state, const LevelData& data) { LevelStateChanged(state, data); });
}

void SceneHelper::LevelStateChanged(LevelState levelState, const LevelData& levelData) {
  const SceneData* scene = levelData.SceneData();
  if (levelState != LevelState::Ended || !scene || levelData.Result() != GameResult::Win ||
      scene->SceneType != SceneType::Tutorial)
    return;
  DataHelper::Data().playedTutorialScenes.push_back(*scene);
  Game::SaveData();
}

const SceneDataBase& SceneHelper::GetLoadingScreen() {
  return DataContainer().LoadingScreen;
}

const SceneData& SceneHelper::GetSceneDataAt(int level) {
  const auto& scenes = DataContainer().Scenes;
  const auto played = CountedPlayed(scenes, DataHelper::Data().playedTutorialScenes, State());
  const long long count = static_cast<long long>(scenes.size());
  const long long p = static_cast<long long>(played.size());
  if (count == 0 || p == count)
    throw std::out_of_range("no level scene is left to play (" + std::to_string(count) +
                            " in the catalogue, " + std::to_string(p) + " played)");
  std::vector<const SceneData*> free;
  for (const auto& s : scenes)
    if (!Contains(played, s)) free.push_back(&s);
  const long long a = std::max(1LL, static_cast<long long>(level) - p);
  const long long n = count - p;
  const long long r = a % n;
  const long long k = r == 0 ? n : r;
  if (k - 1 < 0 || k - 1 >= static_cast<long long>(free.size()))
    throw std::out_of_range("no scene for level " + std::to_string(level) + ": position " +
                            std::to_string(k) + " of " + std::to_string(free.size()) +
                            " unplayed scenes");
  return *free[static_cast<std::size_t>(k - 1)];
}

void SceneHelper::ResetRunState() {
  State() = RunState{};
}

}  // namespace quorvel
