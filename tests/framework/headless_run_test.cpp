// A whole run the way `glamstream --headless` makes one: the framework's start-up phases around
// the splash scene, the stored level loaded through the splash timeline, a scripted win through
// the stub level's taps, and the record, analytics log and trace file that the run leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "framework/startup.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/headless/script.h"
#include "platform/backend/headless/script_player.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/core/trace.h"
#include "platform/services/paths.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/stub_scenes.h"

namespace fwtest {
namespace {

// Plays the app from start-up to the end of a timed script and judges it by what it leaves behind.
// Run rebuilds the engine and the framework state but leaves the data folder alone, so a second
// Run in one test behaves like the next start of the app on the same stored record.
// UseCatalogueText, called before Run, swaps the scene catalogue. Afterwards Story condenses the
// trace file into short lines, and _frames and the engine's fault tell how the run ended.
class HeadlessRunTest : public FrameworkTest {
 protected:
  // One run of the app: start-up, the splash scene, SECONDS of scripted play.
  void Run(const std::string& script, double seconds) {
    // The engine from SetUp or from an earlier Run goes first, while the run state its components
    // are subscribed to still exists.
    _engine.reset();
    quorvel::ResetFrameworkState();
    gs::Startup::Reset();
    _engine.emplace();
    std::string error;
    // Opened before the start-up phases so that their events reach the file as well. A failed
    // ASSERT in this helper leaves only Run, not the test that called it.
    ASSERT_TRUE(gs::Trace::Open(DataPath("trace.jsonl"), &error)) << error;

    quorvel::RegisterFrameworkStartup();
    // The two early phases come before the first scene is loaded and the last one after it, the
    // order the phase names ask for.
    gs::Startup::Run(gs::StartupPhase::BeforeAnything);
    gs::Startup::Run(gs::StartupPhase::AfterCodeLoaded);
    ASSERT_TRUE(_engine->scenes().LoadScene("Splash"));
    gs::Startup::Run(gs::StartupPhase::AfterFirstScene);

    auto parsed = gs::ParseScript(script, "win.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The lookup handed to the player finds no rectangle for any name, so the scripts here tap at
    // plain coordinates such as 270 480.
    gs::ScriptPlayer player(std::move(parsed.commands),
                            [](const std::string&) { return std::optional<glm::vec4>(); });
    gs::HeadlessOptions options;
    options.seconds = seconds;
    // The player gets to change the input before each frame's play, and the returned frame count
    // is kept for the test that expects an early end.
    _frames = gs::RunHeadless(*_engine, options, [&](gs::InputState& input, double now) {
      return player.Apply(now, input);
    });
    // The file is closed here because TraceFile reads it back as soon as Run has returned.
    gs::Trace::Close();
  }

  // A resource folder like the shipped one with another scene catalogue.
  void UseCatalogueText(const std::string& sceneData) {
    // The copy lies inside the test's data folder, so the next fresh set-up of that folder removes
    // it.
    std::string dir = DataPath("resources");
    std::filesystem::create_directories(dir);
    // Only the scene catalogue is replaced; these two keep their source content. Overwriting is
    // allowed because one test calls this several times in the same folder.
    for (const char* asset : {"QuorvelSettings.json", "AddressableCatalog.json"})
      std::filesystem::copy_file(std::string(GS_SOURCE_RESOURCES) + "/" + asset, dir + "/" + asset,
                                 std::filesystem::copy_options::overwrite_existing);
    WriteFile(dir + "/SceneData.json", sceneData);
    gs::Paths::SetResourceFolder(dir);
  }

  long long _frames = 0;

  // Needs a Run that has opened the trace, as the file is taken to exist. Each line must be one
  // complete JSON value, or parsing throws and the test fails.
  std::vector<nlohmann::json> TraceFile() const {
    std::vector<nlohmann::json> out;
    std::istringstream in(*ReadFile(DataPath("trace.jsonl")));
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // The framework's story in the trace file: scenes, states, analytics, saves, haptics set-up.
  std::vector<std::string> Story() const {
    // Events are kept in file order, so comparing the list also checks the sequence. Scene events
    // other than an activation, log lines at info level and other kinds of event are left out,
    // while a warning or an error does appear and would break an exact comparison.
    std::vector<std::string> story;
    for (const auto& e : TraceFile()) {
      std::string kind = e["event"];
      if (kind == "scene" && e["what"] == "activated")
        story.push_back("scene " + e["name"].get<std::string>());
      else if (kind == "state")
        story.push_back("state " + e["state"].get<std::string>() + " " + e["levelNo"].dump() + " " +
                        e["result"].get<std::string>());
      else if (kind == "analytics")
        story.push_back(e["name"].get<std::string>() +
                        (e["value"].is_null() ? "" : ' ' + e["value"].dump()));
      else if (kind == "save")
        story.push_back("save " + e["file"].get<std::string>());
      else if (kind == "haptic")
        story.push_back("haptics " + e["mode"].get<std::string>());
      else if (kind == "log" && e["level"] != "info")
        story.push_back("log " + e["message"].get<std::string>());
    }
    return story;
  }
};

TEST_F(HeadlessRunTest, AScriptedWinRaisesTheStoredLevelAndTheNextRunGoesOn) {
  // The splash releases the level at 1.0 s; the first tap starts it, the second wins it.
  Run("1.5 tap 270 480\n2.0 tap 270 480\n", 3.0);
  EXPECT_TRUE(gs::Startup::HasRun(gs::StartupPhase::AfterFirstScene));

  auto player = nlohmann::json::parse(*ReadFile(PlayerPath()));
  // The record starts at level 1 and the one win raises it to 2.
  EXPECT_EQ(player["gameData"]["level"], 2);
  ASSERT_EQ(player["gameData"]["playedTutorialScenes"].size(), 1u);
  EXPECT_EQ(player["gameData"]["playedTutorialScenes"][0]["SceneName"], "Tutorial1");

  std::vector<std::string> analytics;
  for (const auto& line : AnalyticsLines())
    analytics.push_back(line["event"].get<std::string>() +
                        (line["value"].is_null() ? "" : ' ' + line["value"].dump()));
  EXPECT_EQ(analytics, (std::vector<std::string>{"setup", "level_up 1", "mission_started 1",
                                                 "mission_complete", "level_up 2"}));

  // The whole story is compared, so one extra, missing or swapped event fails the test. The state
  // "Ended 1 Win" still carries the old level number; "level_up 2" and the saves follow it.
  EXPECT_EQ(Story(), (std::vector<std::string>{
                         "scene Splash",
                         "setup",  // the splash scene's SDK handler wakes with its scene
                         "haptics initialise", "state Loaded 1 None", "scene Tutorial1",
                         "state Started 1 None", "level_up 1", "mission_started 1",
                         "state Ended 1 Win", "mission_complete", "level_up 2",
                         "save Player.json",  // the won tutorial scene
                         "save Player.json",  // the raised level
                     }));

  // The next run starts from the stored level; the tutorial scene has dropped out.
  Run("1.5 tap 270 480\n2.0 tap 270 480\n", 2.2);
  EXPECT_EQ(WokenLevels().back(), "Tutorial2");
  // The splash scene, "setup" and the haptics line come first again, so the load is expected at
  // index 3. That holds only because the trace now contains the second run alone.
  auto story = Story();
  ASSERT_GE(story.size(), 6u);
  EXPECT_EQ(story[3], "state Loaded 2 None");
  EXPECT_EQ(story[4], "scene Tutorial2");
  EXPECT_EQ(story[6], "mission_started 2");
  EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], 3);
}

TEST_F(HeadlessRunTest, ALostLevelIsPlayedAgain) {
  // Set before Run, which resets the framework's state but not that of the stub scenes.
  Config().endResult = quorvel::GameResult::Lose;
  Config().loadNextAfterEnd = true;
  Run("1.5 tap 270 480\n2.0 tap 270 480\n", 3.0);
  auto story = Story();
  // The last four lines show the loss and the reload: the number stays at 1 and the same tutorial
  // scene returns, because a lost scene is not recorded as played.
  std::vector<std::string> tail(story.end() - 4, story.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"state Ended 1 Lose", "mission_failed",
                                            "state Loaded 1 None", "scene Tutorial1"}));
  EXPECT_FALSE(ReadFile(PlayerPath())) << "a loss stores nothing";
}

TEST_F(HeadlessRunTest, ALevelThatCannotBePlayedEndsTheRunAtOnceNamingTheProblem) {
  struct Case {
    const char* what;
    std::string sceneData;
    std::string fragment;
  };
  // TYPE goes into the text unquoted, so "0" becomes a JSON number, while the third case brings
  // its own quotes and becomes a string, the wrong type for that member.
  auto catalogue = [](const std::string& scene, const std::string& type) {
    return R"({"LoadingScreen": {"Guid": "5b0c6f1e2a9d4c3b8e7f6a5d4c3b2a10", "SceneName": "Loading"},
               "Scenes": [{"Guid": "g1", "SceneName": ")" +
           scene + R"(", "SceneType": )" + type + "}]}";
  };
  const std::vector<Case> cases = {
      {"a level scene that throws while it is built", catalogue("Broken", "0"),
       "building scene 'Broken' failed: the level art is missing"},
      {"a catalogue that names no scene of the game", catalogue("Nope", "0"),
       "Level load failed: Can't load scene: Nope"},
      {"a catalogue member of the wrong type", catalogue("Level1", "\"one\""),
       "SceneData.json) cannot be read: Scenes[0].SceneType should be an integer"},
  };
  for (const Case& c : cases) {
    // The catalogue must be in place before Run, whose start-up works from the current resource
    // folder.
    UseCatalogueText(c.sceneData);
    Run("1.5 tap 270 480\n2.0 tap 270 480\n", 30.0);
    // Run leaves its engine alive, so the fault can still be asked for here.
    ASSERT_TRUE(_engine->failed()) << c.what;
    EXPECT_NE(_engine->fault().find(c.fragment), std::string::npos)
        << c.what << ": " << _engine->fault();
    // The splash releases the level at 1.0 s. At 60 frames a second, 90 frames would be 1.5 s, the
    // time of the first tap, so the fault has to come from loading and not from play.
    EXPECT_LT(_frames, 90) << c.what << ": the run ends in the frame of the fault, not at 30 s";
    auto trace = TraceFile();
    ASSERT_FALSE(trace.empty());
    int faults = 0;
    // Counted over the whole file, so a fault that is reported again at a later step fails the
    // test.
    for (const auto& e : trace) faults += e["event"] == "fault" ? 1 : 0;
    EXPECT_EQ(faults, 1) << c.what;
    EXPECT_FALSE(ReadFile(PlayerPath())) << c.what << ": nothing was played, nothing is stored";
  }
}

}  // namespace
}  // namespace fwtest
