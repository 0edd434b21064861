// The level-to-scene mapping: the worked example, its error cases, played lists that no longer
// match the catalogue, and the record of won tutorial scenes.
#include "framework/scenes/scene_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "framework/scenes/scene_data_container.h"
#include "framework/scenes/scene_handler.h"
#include "platform/services/files.h"
#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

using quorvel::DataHelper;
using quorvel::Game;
using quorvel::GameResult;
using quorvel::SceneData;
using quorvel::SceneHelper;
using quorvel::SceneType;

const SceneData T1{"t1", "T1", SceneType::Tutorial};
const SceneData T2{"t2", "T2", SceneType::Tutorial};
const SceneData A{"a", "A", SceneType::Default};
const SceneData B{"b", "B", SceneType::Default};
const SceneData C{"c", "C", SceneType::Default};

class SceneHelperTest : public FrameworkTest {
 protected:
  void UseCatalogue(std::vector<SceneData> scenes) {
    auto catalogue = std::make_shared<quorvel::SceneDataContainer>();
    catalogue->LoadingScreen = {"loading", "Loading"};
    catalogue->Scenes = std::move(scenes);
    quorvel::SceneDataContainer::SetInstance(catalogue);
  }
  void SetUp() override {
    FrameworkTest::SetUp();
    Game::Init();
  }
  std::string SceneAt(int level) { return SceneHelper::GetSceneDataAt(level).SceneName; }
};

struct MappingCase {
  std::vector<SceneData> played;
  int level;
  const char* scene;
};

TEST_F(SceneHelperTest, TheWorkedExample) {
  UseCatalogue({T1, T2, A, B, C});
  const MappingCase cases[] = {
      {{}, 1, "T1"},      {{}, 2, "T2"},      {{}, 3, "A"},       {{}, 4, "B"},
      {{}, 5, "C"},       {{}, 6, "T1"},      {{}, 10, "C"},      {{}, 11, "T1"},
      {{}, 0, "T1"},      {{}, -4, "T1"},     {{T1}, 2, "T2"},    {{T1}, 1, "T2"},
      {{T1, T2}, 3, "A"}, {{T1, T2}, 4, "B"}, {{T1, T2}, 5, "C"}, {{T1, T2}, 6, "A"},
      {{T1, T2}, 7, "B"}, {{T1, T2}, 2, "A"},
  };
  for (const auto& c : cases) {
    DataHelper::Data().playedTutorialScenes = c.played;
    EXPECT_EQ(SceneAt(c.level), c.scene)
        << "level " << c.level << ", " << c.played.size() << " played";
  }
}

TEST_F(SceneHelperTest, APlayedEntryMatchesByKeyAndTypeNotByName) {
  UseCatalogue({T1, T2, A});
  DataHelper::Data().playedTutorialScenes = {SceneData{"t1", "T1 renamed", SceneType::Tutorial}};
  EXPECT_EQ(SceneAt(2), "T2");
  DataHelper::Data().playedTutorialScenes = {SceneData{"t1", "T1", SceneType::Default}};
  EXPECT_EQ(SceneAt(1), "T1") << "a different type is a different scene";
}

TEST_F(SceneHelperTest, FailsWhenNoSceneIsLeft) {
  UseCatalogue({});
  EXPECT_THROW(SceneHelper::GetSceneDataAt(1), std::out_of_range);
  SceneHelper::ResetRunState();
  UseCatalogue({T1, T2});
  DataHelper::Data().playedTutorialScenes = {T1, T2};
  EXPECT_THROW(SceneHelper::GetSceneDataAt(3), std::out_of_range);
}

// Catalogues that can never work are refused when the mapping first takes them, naming the file
// and the field, and are not kept: two entries for one tutorial scene (one won entry would remove
// both, and level 3 would fall outside the unplayed scenes), and the splash or the loading
// screen as a level scene (each loads the level again, for ever).
TEST_F(SceneHelperTest, RefusesACatalogueThatCanNeverWork) {
  quorvel::ReserveSceneName("Splash");
  struct Case {
    std::vector<SceneData> scenes;
    const char* field;
    const char* value;
  };
  const Case cases[] = {
      {{T1, SceneData{"t1", "T1 copy", SceneType::Tutorial}, A}, "Scenes[1].Guid", "\"t1\""},
      {{T1, SceneData{"s", "Splash", SceneType::Default}}, "Scenes[1].SceneName", "\"Splash\""},
      {{SceneData{"l", "Loading", SceneType::Tutorial}, A}, "Scenes[0].SceneName", "\"Loading\""},
      {{A, SceneData{"x", "X", static_cast<SceneType>(7)}}, "Scenes[1].SceneType", "7"},
  };
  for (const Case& c : cases) {
    SceneHelper::ResetRunState();
    UseCatalogue(c.scenes);
    try {
      SceneHelper::GetSceneDataAt(1);
      ADD_FAILURE() << c.field << ": not refused";
    } catch (const quorvel::ContentError& e) {
      ASSERT_EQ(e.problems().size(), 1u) << e.what();
      EXPECT_EQ(e.problems()[0].file, "SceneData.json");
      EXPECT_EQ(e.problems()[0].field, c.field) << e.what();
      EXPECT_EQ(e.problems()[0].value, c.value) << e.what();
    }
  }
  // What may be meant is kept: an ordinary scene twice, and an ordinary scene with a tutorial's
  // Guid.
  SceneHelper::ResetRunState();
  UseCatalogue({T1, A, A, SceneData{"t1", "T1 as a level", SceneType::Default}});
  EXPECT_EQ(SceneAt(3), "A");
  EXPECT_EQ(SceneAt(4), "T1 as a level");
}

const SceneData Renamed{"t0", "OldTutorial", SceneType::Tutorial};  // a tutorial since renamed
const SceneData Gone{"g", "Gone", SceneType::Tutorial};

struct StaleCase {
  const char* name;
  std::vector<SceneData> played;  // as stored
  std::vector<SceneData> counts;  // the real, distinct tutorials among them
};

class StalePlayedTest : public SceneHelperTest, public ::testing::WithParamInterface<StaleCase> {};

// Old records (a content update renamed a tutorial, a repeated entry) map levels as if only the
// real, distinct won tutorials were in the list.
TEST_P(StalePlayedTest, MapsAsIfOnlyTheRealDistinctTutorialsWerePlayed) {
  const StaleCase& c = GetParam();
  UseCatalogue({T1, T2, A, B, C});
  for (int level = 1; level <= 9; ++level) {
    DataHelper::Data().playedTutorialScenes = c.counts;
    const std::string expected = SceneAt(level);
    DataHelper::Data().playedTutorialScenes = c.played;
    EXPECT_EQ(SceneAt(level), expected) << "level " << level;
  }
  EXPECT_EQ(DataHelper::Data().playedTutorialScenes.size(), c.played.size()) << "kept as stored";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StalePlayedTest,
    ::testing::Values(StaleCase{"OneUnknown", {Renamed}, {}},
                      StaleCase{
                          "ThreeUnknown", {Renamed, Gone, {"z", "Z", SceneType::Tutorial}}, {}},
                      StaleCase{"WonAndUnknown", {T1, Renamed}, {T1}},
                      StaleCase{"UnknownFirst", {Renamed, T2}, {T2}},
                      StaleCase{"Repeated", {T1, T1}, {T1}},
                      StaleCase{"AllKinds", {T2, Gone, T1, T2, Renamed, T1}, {T2, T1}},
                      StaleCase{"NotATutorial", {A, SceneData{"b", "B", SceneType::Tutorial}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneHelperTest, EntriesThatDoNotCountAreNamedOnceAndKeptInTheFile) {
  UseCatalogue({T1, T2, A});
  DataHelper::Data().playedTutorialScenes = {T1, Renamed, T1};
  EXPECT_EQ(SceneAt(2), "T2");
  EXPECT_EQ(SceneAt(3), "A");
  auto warnings = _log->Messages(gs::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u) << "one warning, not one per level";
  for (const char* part : {"Player.json", "gameData.playedTutorialScenes", "'OldTutorial' (t0)",
                           "repeated: 'T1' (t1)"})
    EXPECT_NE(warnings[0].find(part), std::string::npos) << part << " in " << warnings[0];
  Game::SaveData();
  auto saved = nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["playedTutorialScenes"];
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1]["SceneName"], "OldTutorial");
}

TEST_F(SceneHelperTest, TheCatalogueIsTakenOnceForTheRun) {
  UseCatalogue({A, B});
  EXPECT_EQ(SceneAt(1), "A");
  UseCatalogue({C});
  EXPECT_EQ(SceneAt(1), "A");
}

struct RecordCase {
  const char* name;
  SceneData scene;
  GameResult result;
  bool recorded;
};

class TutorialRecordTest : public SceneHelperTest,
                           public ::testing::WithParamInterface<RecordCase> {};

TEST_P(TutorialRecordTest, OnlyAWonTutorialSceneIsRecorded) {
  const RecordCase& c = GetParam();
  SceneHelper::Init();
  quorvel::SceneHandler::LevelLoadedAndActivated().Raise(c.scene);
  Game::Start();
  Game::End(c.result);
  const auto& played = DataHelper::Data().playedTutorialScenes;
  ASSERT_EQ(played.size(), c.recorded ? 1u : 0u);
  if (c.recorded) {
    EXPECT_TRUE(played[0] == c.scene);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Results, TutorialRecordTest,
    ::testing::Values(RecordCase{"WonTutorial", T1, GameResult::Win, true},
                      RecordCase{"LostTutorial", T1, GameResult::Lose, false},
                      RecordCase{"TutorialWithoutResult", T1, GameResult::None, false},
                      RecordCase{"WonDefaultScene", A, GameResult::Win, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneHelperTest, AWonTutorialIsSavedBeforeTheRaisedLevel) {
  UseCatalogue({T1, T2, A});
  SceneHelper::Init();
  std::vector<nlohmann::json> saved;
  gs::Files::SetAtomicWriteFaultHook([&](const std::string& temp) {
    saved.push_back(nlohmann::json::parse(*ReadFile(temp)));
    return true;
  });
  quorvel::SceneHandler::LevelLoadedAndActivated().Raise(SceneHelper::GetSceneDataAt(1));
  Game::Start();
  Game::End(GameResult::Win);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["gameData"]["level"], 1);
  EXPECT_EQ(saved[0]["gameData"]["playedTutorialScenes"].size(), 1u);
  EXPECT_EQ(saved[1]["gameData"]["level"], 2);
  EXPECT_EQ(SceneAt(2), "T2");

  // After a restart the entry read back from Player.json still removes T1.
  gs::Files::SetAtomicWriteFaultHook(nullptr);
  Game::ResetRunState();
  SceneHelper::ResetRunState();
  Game::Init();
  EXPECT_EQ(DataHelper::Data().playedTutorialScenes.size(), 1u);
  EXPECT_EQ(SceneAt(2), "T2");
  EXPECT_EQ(SceneAt(3), "A");
}

TEST_F(SceneHelperTest, TheShippedCatalogueListsTwoTutorialsAndFourLevels) {
  EXPECT_EQ(SceneHelper::GetLoadingScreen().SceneName, "Loading");
  const std::vector<std::string> order = {"Tutorial1", "Tutorial2", "Level1",
                                          "Level2",    "Level3",    "Level4"};
  for (int level = 1; level <= 12; ++level)
    EXPECT_EQ(SceneAt(level), order[static_cast<std::size_t>(level - 1) % order.size()])
        << "level " << level << ", no tutorial won yet";
  // Both tutorials won: the four level scenes cycle from the level after them.
  DataHelper::Data().playedTutorialScenes = {
      {"a1f4c7d2e9b84f06b3c5d7e8f9a0b1c2", "Tutorial1", SceneType::Tutorial},
      {"d4a7f0b5c2e16a39e6f8a0b1c2d3e4f5", "Tutorial2", SceneType::Tutorial}};
  for (int level = 3; level <= 10; ++level)
    EXPECT_EQ(SceneAt(level), order[2 + static_cast<std::size_t>(level - 3) % 4])
        << "level " << level << ", both tutorials won";
}

// Records an older catalogue left: three unknown tutorials once gave "no level scene is left to
// play"; one unknown beside the won tutorial made a level scene repeat and the next never come.
TEST_F(SceneHelperTest, OldRecordsPlayTheShippedCatalogueInOrder) {
  const SceneData tutorial1{"a1f4c7d2e9b84f06b3c5d7e8f9a0b1c2", "Tutorial1", SceneType::Tutorial};
  DataHelper::Data().playedTutorialScenes = {Renamed, Gone, {"z", "Z", SceneType::Tutorial}};
  EXPECT_EQ(SceneAt(1), "Tutorial1");
  EXPECT_EQ(SceneAt(2), "Tutorial2");
  EXPECT_EQ(SceneAt(3), "Level1");
  EXPECT_EQ(SceneAt(4), "Level2");
  DataHelper::Data().playedTutorialScenes = {tutorial1, Renamed};
  EXPECT_EQ(SceneAt(2), "Tutorial2");
  EXPECT_EQ(SceneAt(3), "Level1");
  EXPECT_EQ(SceneAt(6), "Level4");
  EXPECT_EQ(SceneAt(7), "Tutorial2");
}

}  // namespace
}  // namespace fwtest
