// The services beside the level lifecycle: the review-prompt bookkeeping, the publisher SDK's
// game-progression events and the haptics requests.
#include <gtest/gtest.h>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/haptic_manager.h"
#include "framework/orvanta_sdk_handler.h"
#include "framework/review_prompt_handler.h"
#include "framework/scenes/scene_handler.h"
#include "platform/core/scene_manager.h"
#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

using quorvel::DataHelper;
using quorvel::Game;
using quorvel::GameResult;

// The same scene data goes out with each raised level load, so a test varies only the level number
// stored in the player record.
const quorvel::SceneData kScene{"guid-1", "Level1", quorvel::SceneType::Default};

// Raises the event directly instead of loading a scene through the engine, which lets a test place
// an activation before, after or without Start and End.
void LevelSceneActivated() {
  quorvel::SceneHandler::LevelLoadedAndActivated().Raise(kScene);
}

// Plays one level with the stored level number LEVEL: load, start, and end with RESULT.
void PlayLevel(int level, std::optional<GameResult> result) {
  // The field is assigned directly because DataHelper::SetLevelNo would also save, and several
  // tests count the saves.
  DataHelper::Data().level = level;
  LevelSceneActivated();
  Game::Start();
  // No value leaves the level running. That differs from GameResult::None, which does end the
  // level but with no outcome.
  if (result) Game::End(*result);
}

using ReviewPromptTest = FrameworkTest;

TEST_F(ReviewPromptTest, TheFlagIsSetWhenTheReviewLevelIsLoaded) {
  Game::Init();
  // Init comes after Game::Init because it depends on the loaded player record: the stored flag
  // and the player's own review level.
  quorvel::ReviewPromptHandler::Init();
  for (int level : {1, 2}) {
    PlayLevel(level, GameResult::Lose);
    EXPECT_FALSE(DataHelper::ReviewPromptRequested()) << "level " << level;
  }
  // Level 3 is the default review level. It is started and ended here without an activation, so
  // only those two events could set the flag.
  DataHelper::Data().level = 3;
  Game::Start();
  Game::End(GameResult::Lose);
  EXPECT_FALSE(DataHelper::ReviewPromptRequested()) << "Started and Ended do not set it";
  // The count also covers the lost levels 1 and 2: a loss writes nothing to the player file.
  EXPECT_EQ(Saves(), 0);

  LevelSceneActivated();
  EXPECT_TRUE(DataHelper::ReviewPromptRequested());
  EXPECT_EQ(Saves(), 1);
  // The file is parsed again to show that the flag reached the disk and was not only changed in
  // memory.
  EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["reviewPromptRequested"],
            true);
  LevelSceneActivated();
  EXPECT_EQ(Saves(), 1) << "once set, later loads save nothing";
}

TEST_F(ReviewPromptTest, APlayerAlreadyPastTheLevelGetsItOnTheFirstLoad) {
  // Level 10 is well past the default review level of 3, so the handler has to test for "at least"
  // that level. A test for equality would leave this player without the prompt.
  WriteFile(PlayerPath(), R"({"gameData": {"level": 10}})");
  Game::Init();
  quorvel::ReviewPromptHandler::Init();
  LevelSceneActivated();
  EXPECT_TRUE(DataHelper::ReviewPromptRequested());
}

TEST_F(ReviewPromptTest, TheReviewLevelComesFromThePlayersSettings) {
  // Level 5 below lies above the default of 3 but under this 6, so a handler that ignored the
  // file's settings would set the flag one play too early.
  WriteFile(PlayerPath(), R"({"settings": {"reviewPromptLevel": 6}})");
  Game::Init();
  quorvel::ReviewPromptHandler::Init();
  PlayLevel(5, std::nullopt);
  EXPECT_FALSE(DataHelper::ReviewPromptRequested());
  PlayLevel(6, std::nullopt);
  EXPECT_TRUE(DataHelper::ReviewPromptRequested());
}

TEST_F(ReviewPromptTest, WithTheFlagAlreadySetNothingListens) {
  WriteFile(PlayerPath(), R"({"gameData": {"level": 4, "reviewPromptRequested": true}})");
  Game::Init();
  // The count is compared with its earlier value rather than with zero, since Game::Init may have
  // added listeners of its own.
  std::size_t before = Game::LevelData().StateChanged.ListenerCount();
  quorvel::ReviewPromptHandler::Init();
  EXPECT_EQ(Game::LevelData().StateChanged.ListenerCount(), before);
  // Level 4 is past the review level, so with the flag cleared a listener would set it again and
  // save. Zero saves shows that none was added.
  DataHelper::Data().reviewPromptRequested = false;  // even if something clears it later
  LevelSceneActivated();
  EXPECT_EQ(Saves(), 0);
}

// Runs the tests against the handler that the Splash scene creates, not one built by hand. The
// game is initialised before the scene loads, and the trace is cleared last so that a test sees
// only the events it causes.
class PublisherEventsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Game::Init();
    ASSERT_TRUE(_engine->scenes().LoadScene("Splash"));  // holds the handler
    _handler = _engine->FindObjectOfType<quorvel::OrvantaSDKHandler>();
    ASSERT_NE(_handler, nullptr);
    _trace.clear();
  }
  quorvel::OrvantaSDKHandler* _handler = nullptr;
};

TEST_F(PublisherEventsTest, TheHandlerSetsTheSdkUpAndOutlivesSceneLoads) {
  // The set-up line is still here although SetUp cleared _trace, because these lines are read from
  // the analytics file.
  auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "setup");
  ASSERT_TRUE(_engine->scenes().LoadScene("Level1"));
  EXPECT_NE(_engine->FindObjectOfType<quorvel::OrvantaSDKHandler>(), nullptr);
  EXPECT_EQ(AnalyticsLines().size(), 1u) << "set up once";
}

// One run of the handler: the stored level, the starts and ends played on it, and the events
// expected in that order. An event is written as its name, a space and its value, with "-" for no
// value, as in "mission_complete -".
struct SequenceCase {
  const char* name;
  int level;
  std::vector<std::optional<GameResult>> plays;  // one start each, then the result if any
  std::vector<std::string> events;
};

class PublisherSequenceTest : public PublisherEventsTest,
                              public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PublisherSequenceTest, SendsTheProgressionEventsInOrder) {
  const SequenceCase& c = GetParam();
  DataHelper::Data().level = c.level;
  // The activation is raised once, before the loop, so later plays are replays without a new load.
  // StartTwice therefore expects "mission_started 3" twice.
  LevelSceneActivated();
  for (const auto& result : c.plays) {
    Game::Start();
    if (result) {
      Game::End(*result);
      DataHelper::Data().level = c.level;  // the same level number for a replay
    }
  }
  EXPECT_EQ(AnalyticsTrace(), c.events);
  // The same events, with their values, reach analytics.jsonl after the set-up line.
  auto lines = AnalyticsLines();
  // The extra line is the "setup" event written when the fixture loaded Splash, which is also why
  // the loop reads lines[i + 1].
  ASSERT_EQ(lines.size(), c.events.size() + 1);
  for (std::size_t i = 0; i < c.events.size(); ++i) {
    const auto& line = lines[i + 1];
    // Turns the JSON value into the notation of the expected events: null becomes "-" and the
    // number 5 becomes "5".
    std::string value = line["value"].is_null() ? "-" : line["value"].dump();
    EXPECT_EQ(line["event"].get<std::string>() + " " + value, c.events[i]);
    EXPECT_TRUE(line["time"].is_number());
    EXPECT_EQ(line.size(), 3u) << "time, event and value; the parameter map is empty";
  }
}

// A "level_up" goes out when level 1 starts and after each win, where it carries the new number:
// winning level 4 sends "level_up 5". The highest int cannot advance, so its win repeats the same
// number. Ending with GameResult::None sends neither a complete nor a failed event.
INSTANTIATE_TEST_SUITE_P(
    Levels, PublisherSequenceTest,
    ::testing::Values(
        SequenceCase{"StartLevel1", 1, {std::nullopt}, {"level_up 1", "mission_started 1"}},
        SequenceCase{"StartLevel2", 2, {std::nullopt}, {"mission_started 2"}},
        SequenceCase{"WinLevel4",
                     4,
                     {GameResult::Win},
                     {"mission_started 4", "mission_complete -", "level_up 5"}},
        SequenceCase{"WinLevel1",
                     1,
                     {GameResult::Win},
                     {"level_up 1", "mission_started 1", "mission_complete -", "level_up 2"}},
        SequenceCase{
            "LoseLevel4", 4, {GameResult::Lose}, {"mission_started 4", "mission_failed -"}},
        SequenceCase{"EndWithoutResult", 4, {GameResult::None}, {"mission_started 4"}},
        SequenceCase{"WinTheLastLevelNumber",
                     2147483647,
                     {GameResult::Win},
                     {"mission_started 2147483647", "mission_complete -", "level_up 2147483647"}},
        SequenceCase{"StartTwice",
                     3,
                     {std::nullopt, std::nullopt},
                     {"mission_started 3", "mission_started 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublisherEventsTest, NothingIsSentWhileTheHandlerIsDisabled) {
  _handler->SetEnabled(false);
  // With the handler enabled this play would send four events, as the WinLevel1 case shows.
  PlayLevel(1, GameResult::Win);
  EXPECT_TRUE(AnalyticsTrace().empty());
  _handler->SetEnabled(true);
  // Level 2 has no opening "level_up", so the two expected events come from this play alone and
  // nothing held back from the disabled one.
  PlayLevel(2, GameResult::Lose);
  EXPECT_EQ(AnalyticsTrace(), (std::vector<std::string>{"mission_started 2", "mission_failed -"}));
}

TEST_F(PublisherEventsTest, EventsFollowTheStateInTheTrace) {
  PlayLevel(1, GameResult::Win);
  // The mixed trace is reduced to states, analytics names and saves, which keeps their relative
  // order and drops the values.
  std::vector<std::string> order;
  for (const auto& line : _trace) {
    std::string e = line["event"];
    if (e == "state") order.push_back("state " + line["state"].get<std::string>());
    if (e == "analytics") order.push_back(line["name"].get<std::string>());
    if (e == "save") order.push_back("save");
  }
  // Each state comes before the events it causes, and the save comes last, after the listeners to
  // Ended have run. The first "level_up" belongs to the start of level 1, the second to the win.
  EXPECT_EQ(order, (std::vector<std::string>{"state Loaded", "state Started", "level_up",
                                             "mission_started", "state Ended", "mission_complete",
                                             "level_up", "save"}));
}

TEST_F(FrameworkTest, EveryHapticRequestIsTracedWithItsKind) {
  using quorvel::HapticKind;
  quorvel::HapticManager::Init();
  const std::pair<HapticKind, const char*> kinds[] = {
      {HapticKind::Selection, "Selection"},     {HapticKind::Success, "Success"},
      {HapticKind::Warning, "Warning"},         {HapticKind::Failure, "Failure"},
      {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
      {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::RigidImpact, "RigidImpact"},
      {HapticKind::SoftImpact, "SoftImpact"},   {HapticKind::None, "None"}};
  // Drops whatever Init traced, so that event i below belongs to kinds[i].
  _trace.clear();
  // HapticKind::None is requested as well: it is traced like the others, not filtered out.
  for (auto [kind, name] : kinds) quorvel::HapticManager::Play(kind);
  auto events = Events("haptic");
  ASSERT_EQ(events.size(), std::size(kinds));
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(events[i].dump(),
              std::string(R"({"event":"haptic","kind":")") + kinds[i].second + R"("})");

  _trace.clear();
  // A continuous request adds its mode, intensity, sharpness and duration to the trace, while the
  // single requests above carry only the kind.
  quorvel::HapticManager::PlayContinuous(HapticKind::Warning);
  quorvel::HapticManager::StopContinuous();
  events = Events("haptic");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].dump(),
            R"({"event":"haptic","kind":"Warning","mode":"continuous","intensity":0.4,)"
            R"("sharpness":0.4,"duration":5.0})");
  EXPECT_EQ(events[1]["mode"], "stop");
}

}  // namespace
}  // namespace fwtest
