// The level lifecycle: the state machine with its warnings, Game.End's ordering, play time, the
// colour tag of the warnings, and ResetData.
#include <gtest/gtest.h>

#include "framework/data_helper.h"
#include "framework/extension_methods.h"
#include "framework/game.h"
#include "framework/scenes/scene_handler.h"
#include "platform/services/app_settings.h"
#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

using quorvel::GameResult;
using quorvel::LevelState;

// Exercises the level state machine without loading any scene: LevelSceneActivated raises the
// event that scene loading would raise, and the tests then call Start, UpdateProgress and End
// themselves. The fixture listens to each state change and notes the state, the level number the
// game shows and the number in the stored record at that moment, which makes the order of
// announcement and storage visible. A table of step sequences covers the warnings, and single
// tests cover winning, losing, play time, tracing and the data reset.
const quorvel::SceneData kLevelScene{"guid-1", "Level1", quorvel::SceneType::Default};

// What the scene loading does when a level scene has been activated.
void LevelSceneActivated(const quorvel::SceneData& scene = kLevelScene) {
  // Has an effect on the game only after Game::Init, which the fixture calls in SetUp.
  quorvel::SceneHandler::LevelLoadedAndActivated().Raise(scene);
}

class LevelLifecycleTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Init follows the base set-up because that forgets the framework's state, and the
    // subscription follows Init so that the tests see only later changes.
    quorvel::Game::Init();
    quorvel::Game::LevelData().StateChanged.Subscribe(
        [this](LevelState state, const quorvel::LevelData& data) {
          _states.push_back(state);
          _seenLevelNo.push_back(data.LevelNo());
          // Read inside the callback on purpose, since a win changes the stored level after the
          // listeners have run and a later read would miss the difference.
          _seenStoredLevel.push_back(quorvel::DataHelper::LevelNo());
        });
  }
  // The three lists grow together, so the same index in each describes the same announcement.
  std::vector<LevelState> _states;
  std::vector<int> _seenLevelNo;
  std::vector<int> _seenStoredLevel;
};

TEST_F(LevelLifecycleTest, FirstStartWithoutFileHasDefaultsAndNoLevel) {
  const auto& data = quorvel::Game::LevelData();
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 1);
  // Zero means that no level has been loaded yet, although the stored record already says 1; the
  // number is taken over at the first load.
  EXPECT_EQ(data.LevelNo(), 0);
  EXPECT_EQ(data.SceneData(), nullptr);
  EXPECT_EQ(data.Progress(), 0);
  EXPECT_EQ(data.Result(), GameResult::None);
  EXPECT_FLOAT_EQ(data.Playtime(), 0.0f);
  EXPECT_TRUE(_states.empty());
  EXPECT_FALSE(ReadFile(PlayerPath())) << "a new record reaches the disk only at the first save";
  EXPECT_EQ(gs::Application::TargetFrameRate(), 60);
}

// One step of a scripted level road.
struct Step {
  // Load and Start ignore the value, so the table leaves it out for them.
  enum Kind { Load, Start, Progress, End } kind;
  int value = 0;  // progress value, or the GameResult of End
};

// Warnings and states are compared as whole lists in order, so an empty warning list demands
// silence. The progress is the one left after the last step.
struct RoadCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> warnings;
  std::vector<LevelState> states;
  int progress;
};

class LevelRoadTest : public LevelLifecycleTest, public ::testing::WithParamInterface<RoadCase> {};

// Wrong steps still take effect. After StartTwice, for example, there is one warning, yet Started
// has been announced twice.
TEST_P(LevelRoadTest, WarnsButNeverRefuses) {
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case Step::Load:
        LevelSceneActivated();
        break;
      case Step::Start:
        quorvel::Game::Start();
        break;
      case Step::Progress:
        quorvel::Game::UpdateProgress(s.value);
        break;
      case Step::End:
        // The result travels as a plain int because Step has one value for both progress and
        // result, hence the cast here and in kWin and kLose.
        quorvel::Game::End(static_cast<GameResult>(s.value));
        break;
    }
  }
  EXPECT_EQ(_log->Messages(gs::LogLevel::Warning), GetParam().warnings);
  EXPECT_EQ(_states, GetParam().states);
  EXPECT_EQ(quorvel::Game::LevelData().Progress(), GetParam().progress);
}

// The tag comes from the colouring of the previous state's name in the warning. It is a
// std::string so that the table can append it to a literal.
const std::string kRedStarted = "<color=#FF0000FF>Started</color>";
constexpr int kWin = static_cast<int>(GameResult::Win);
constexpr int kLose = static_cast<int>(GameResult::Lose);

// Progress never adds a state, but it is stored even when it is warned about. The value 101 before
// a start gives two warnings, the missing start first and then the range, and ends at 100; -5 ends
// at 0. In LoadDuringPlay the second load wipes the 30 back to 0. The case names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Roads, LevelRoadTest,
    ::testing::Values(
        RoadCase{"NormalRoad",
                 {{Step::Load}, {Step::Start}, {Step::Progress, 50}, {Step::End, kWin}},
                 {},
                 {LevelState::Loaded, LevelState::Started, LevelState::Ended},
                 50},
        RoadCase{"StartTwice",
                 {{Step::Load}, {Step::Start}, {Step::Start}},
                 {"Level started. Previous state: " + kRedStarted},
                 {LevelState::Loaded, LevelState::Started, LevelState::Started},
                 0},
        RoadCase{"LoadDuringPlay",
                 {{Step::Load}, {Step::Start}, {Step::Progress, 30}, {Step::Load}},
                 {"Level loaded. Previous state: " + kRedStarted},
                 {LevelState::Loaded, LevelState::Started, LevelState::Loaded},
                 0},
        RoadCase{"EndWithoutStart",
                 {{Step::Load}, {Step::End, kWin}},
                 {"Level completed. Previous state: <color=#FF0000FF>Loaded</color>"},
                 {LevelState::Loaded, LevelState::Ended},
                 0},
        RoadCase{"EndBeforeAnyLoad",
                 {{Step::End, kLose}},
                 {"Level completed. Previous state: <color=#FF0000FF>None</color>"},
                 {LevelState::Ended},
                 0},
        RoadCase{"EndTwice",
                 {{Step::Load}, {Step::Start}, {Step::End, kLose}, {Step::End, kLose}},
                 {"Level completed. Previous state: <color=#FF0000FF>Ended</color>"},
                 {LevelState::Loaded, LevelState::Started, LevelState::Ended, LevelState::Ended},
                 0},
        RoadCase{"ProgressBeforeStart",
                 {{Step::Load}, {Step::Progress, 40}},
                 {"You should start the game before updating the progress."},
                 {LevelState::Loaded},
                 40},
        RoadCase{"ProgressAboveRange",
                 {{Step::Load}, {Step::Start}, {Step::Progress, 150}},
                 {"Value must between [0-100]"},
                 {LevelState::Loaded, LevelState::Started},
                 100},
        RoadCase{"ProgressBelowRange",
                 {{Step::Load}, {Step::Start}, {Step::Progress, -5}},
                 {"Value must between [0-100]"},
                 {LevelState::Loaded, LevelState::Started},
                 0},
        RoadCase{"ProgressAtTheEdges",
                 {{Step::Load}, {Step::Start}, {Step::Progress, 100}, {Step::Progress, 0}},
                 {},
                 {LevelState::Loaded, LevelState::Started},
                 0},
        RoadCase{"ProgressOutOfRangeBeforeStart",
                 {{Step::Load}, {Step::Progress, 101}},
                 {"You should start the game before updating the progress.",
                  "Value must between [0-100]"},
                 {LevelState::Loaded},
                 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLifecycleTest, WinIsAnnouncedWithTheOldLevelThenRaisesTheStoredLevel) {
  LevelSceneActivated();
  quorvel::Game::Start();
  quorvel::Game::End(GameResult::Win);

  ASSERT_EQ(_states.back(), LevelState::Ended);
  // The level just played keeps its number 1 in the announcement; only the stored number moves on,
  // to 2, once the listeners are done.
  EXPECT_EQ(_seenLevelNo.back(), 1);
  EXPECT_EQ(_seenStoredLevel.back(), 1) << "listeners of Ended run before the level is raised";
  EXPECT_EQ(quorvel::Game::LevelData().Result(), GameResult::Win);
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 2);
  auto file = ReadFile(PlayerPath());
  ASSERT_TRUE(file);
  // Reading the file shows that the raise was also saved, not just changed in memory.
  EXPECT_EQ(nlohmann::json::parse(*file)["gameData"]["level"], 2);
}

TEST_F(LevelLifecycleTest, WinWithoutStartStillRaisesTheStoredLevel) {
  LevelSceneActivated();
  quorvel::Game::End(GameResult::Win);
  // The warning is for ending a level that was only loaded; it does not hold back the raise.
  EXPECT_EQ(_log->Count(gs::LogLevel::Warning), 1);
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 2);
}

TEST_F(LevelLifecycleTest, LoseAndNoneChangeNothingStored) {
  // The second pass loads again after an ended level, so it also shows that the stored level is
  // still 1 for the next load.
  for (GameResult result : {GameResult::Lose, GameResult::None}) {
    LevelSceneActivated();
    quorvel::Game::Start();
    quorvel::Game::End(result);
    EXPECT_EQ(_states.back(), LevelState::Ended);
    EXPECT_EQ(quorvel::Game::LevelData().Result(), result);
    EXPECT_EQ(quorvel::DataHelper::LevelNo(), 1);
  }
  EXPECT_EQ(Saves(), 0);
  EXPECT_FALSE(ReadFile(PlayerPath()));
}

TEST_F(LevelLifecycleTest, LoadReadsTheStoredLevelAndClearsTheLastLevel) {
  // Writes the field of the record directly, so the level is in place before the load that reads
  // it.
  quorvel::DataHelper::Data().level = 5;
  LevelSceneActivated();
  quorvel::Game::Start();
  quorvel::Game::UpdateProgress(70);
  quorvel::Game::End(GameResult::Lose);

  // Changed after the end so that the next load has a new number to pick up: the level shows 6,
  // not the 5 it was played with.
  quorvel::DataHelper::Data().level = 6;
  const quorvel::SceneData other{"guid-2", "Level2", quorvel::SceneType::Tutorial};
  LevelSceneActivated(other);
  const auto& data = quorvel::Game::LevelData();
  EXPECT_EQ(data.LevelNo(), 6);
  ASSERT_NE(data.SceneData(), nullptr);
  EXPECT_EQ(data.SceneData()->SceneName, "Level2");
  EXPECT_EQ(data.Progress(), 0);
  EXPECT_EQ(data.Result(), GameResult::None);
}

TEST_F(LevelLifecycleTest, PlaytimeRunsFromStartToEndAndRestartsAtTheNextLoad) {
  const auto& data = quorvel::Game::LevelData();
  Frame();
  LevelSceneActivated();
  // Frames are 1/60 s long, so these 30 make half a second that must not count.
  Frames(30);
  EXPECT_FLOAT_EQ(data.Playtime(), 0.0f) << "play time does not run before the start";
  quorvel::Game::Start();
  Frames(60);
  EXPECT_NEAR(data.Playtime(), 1.0f, 1e-4);
  quorvel::Game::Start();  // a second start continues the clock
  // Adds 0.5 s to the 1.0 s already measured; a clock restarted by the second start would show 0.5
  // instead.
  Frames(30);
  EXPECT_NEAR(data.Playtime(), 1.5f, 1e-4);
  quorvel::Game::End(GameResult::Lose);
  Frames(60);
  EXPECT_NEAR(data.Playtime(), 1.5f, 1e-4) << "frozen after the end";
  // The reset comes with the load itself, before any further frame.
  LevelSceneActivated();
  EXPECT_FLOAT_EQ(data.Playtime(), 0.0f);
}

TEST_F(LevelLifecycleTest, EveryStateAssignmentIsTraced) {
  LevelSceneActivated();
  quorvel::Game::Start();
  quorvel::Game::End(GameResult::Win);
  auto states = Events("state");
  ASSERT_EQ(states.size(), 3u);
  // The dumped text fixes the order of the members as well as their values. Events has already
  // removed the time and frame, which would differ from run to run.
  EXPECT_EQ(states[0].dump(), R"({"event":"state","state":"Loaded","levelNo":1,"result":"None"})");
  // Still level 1, because the state is traced before the win raises the stored number.
  EXPECT_EQ(states[2].dump(), R"({"event":"state","state":"Ended","levelNo":1,"result":"Win"})");
}

TEST_F(LevelLifecycleTest, ResetDataSavesANewRecordAndAnnouncesIt) {
  quorvel::DataHelper::SetLevelNo(9);
  // Changes only the record, so a return to 60 below proves that the settings were replaced along
  // with the level.
  quorvel::DataHelper::Settings().targetFramerate = 30;
  int resets = 0;
  // The counter proves that the handler ran at all; without it, the check inside could be skipped
  // unnoticed.
  quorvel::Game::DataReset().Subscribe([&] {
    ++resets;
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], 1)
        << "the new record is saved before the event";
  });
  quorvel::Game::ResetData();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 1);
  EXPECT_EQ(quorvel::DataHelper::Settings().targetFramerate, 60);
  EXPECT_EQ(gs::Application::TargetFrameRate(), 60) << "from Init; ResetData does not apply it";
}

struct ColorCase {
  glm::vec4 color;
  const char* expected;
};

// Each channel is limited to 0..1, scaled to 255 and written as two hex digits, alpha last. In the
// fourth case 1.7 becomes FF, -0.3 becomes 00 and 0.2 gives 51, which is 33. In the third, an
// alpha of 0.5 gives 127.5 and comes out as 128, which is 80.
TEST(WithColorTest, WrapsTheTextInARichTextColourTag) {
  const ColorCase cases[] = {
      {{1, 0, 0, 1}, "<color=#FF0000FF>Ended</color>"},
      {{1, 1, 1, 1}, "<color=#FFFFFFFF>Ended</color>"},
      {{0, 0, 0, 0.5f}, "<color=#00000080>Ended</color>"},
      {{1.7f, -0.3f, 0.2f, 1}, "<color=#FF0033FF>Ended</color>"},
      {{0.1f, 0.9f, 0.004f, 0}, "<color=#1AE50100>Ended</color>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quorvel::ExtensionMethods::WithColor("Ended", c.color), c.expected);
}

}  // namespace
}  // namespace fwtest
