// Level scene loading: the loaders' progress, one load at a time, activation held by the
// activator, the loading screen first, and recovery from a load that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/quorvel_settings.h"
#include "framework/scenes/addressables_scene_loader.h"
#include "framework/scenes/default_scene_loader.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "framework/scenes/scene_data_container.h"
#include "framework/scenes/scene_handler.h"
#include "framework/scenes/scene_helper.h"
#include "framework/scenes/scene_loader_extensions.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/services/addressables.h"
#include "platform/services/paths.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/stub_scenes.h"

namespace fwtest {
namespace {

using quorvel::LevelLoadMethod;
using quorvel::LevelState;
using quorvel::SceneActivator;
using quorvel::SceneData;
using quorvel::SceneHandler;
using quorvel::SceneType;

// Runs level loads frame by frame, from SceneHandler::LoadLevel through a loader to the scene
// switch. SetUp puts the settings, the catalogue and an addressable catalogue in place, starts on
// the splash, and subscribes two recorders: one for the scenes that reach the Loaded state, one
// for the progress values. A typical test asks for a level, steps frames until the Loaded state is
// recorded, then steps one more, because the new scene becomes active only after the Loaded
// listeners have run.
class SceneLoadingTest : public FrameworkTest {
 protected:
  void SetUp() override {
    // The base class goes first: the engine and the data path used below come from it.
    FrameworkTest::SetUp();
    // Addressable keys of the stub scenes.
    std::string resources = DataPath("resources");
    std::filesystem::create_directories(resources);
    WriteFile(resources + "/AddressableCatalog.json", R"({"scenes": {
      "key-loading": "Loading", "key-level1": "Level1", "key-level2": "Level2",
      "key-thirds": "Thirds", "key-broken": "Broken", "key-unregistered": "Nope"}})");
    // Points the resource lookup at the folder just written, so that the keys above resolve to the
    // stub scenes.
    gs::Paths::SetResourceFolder(resources);
    UseSettings(LevelLoadMethod::Default);
    UseCatalogue({{"key-level1", "Level1", SceneType::Default},
                  {"key-level2", "Level2", SceneType::Default}});
    quorvel::Game::Init();
    quorvel::Game::LevelData().StateChanged.Subscribe(
        [this](LevelState state, const quorvel::LevelData& data) {
          if (state == LevelState::Loaded) _loaded.push_back(data.SceneData()->SceneName);
        });
    SceneHandler::LoadingProgress().Subscribe(
        [this](const quorvel::ProgressReporter<int>&, int value) { _reports.push_back(value); });
    // Starts each test from an active splash, so that "Splash" as the active scene later means
    // that no switch has happened.
    ASSERT_TRUE(_engine->scenes().LoadScene("Splash"));
    Frame();
  }

  // Replaces the whole settings instance. A test may call it again after SetUp; the new method
  // applies to loads requested from then on.
  void UseSettings(LevelLoadMethod method) {
    auto settings = std::make_shared<quorvel::QuorvelSettings>();
    settings->LevelLoadMethod = method;
    quorvel::QuorvelSettings::SetInstance(settings);
  }
  // Installs a catalogue with the given level scenes and the usual loading screen.
  void UseCatalogue(std::vector<SceneData> scenes) {
    auto catalogue = std::make_shared<quorvel::SceneDataContainer>();
    catalogue->LoadingScreen = {"key-loading", "Loading"};
    catalogue->Scenes = std::move(scenes);
    quorvel::SceneDataContainer::SetInstance(catalogue);
    // The level mapping keeps the first catalogue it takes for the run, so without this reset a
    // second call in the same test would have no effect.
    quorvel::SceneHelper::ResetRunState();
  }
  std::string ActiveScene() { return _engine->scenes().GetActiveScene().name; }
  // Compares with >= because the list is never cleared: a test that loads twice waits for 1 and
  // then for 2.
  bool LoadedCount(std::size_t n) { return _loaded.size() >= n; }

  std::vector<std::string> _loaded;  // scene names of the Loaded states
  // Progress values in the order they were reported, gathered over the whole test.
  std::vector<int> _reports;
};

TEST_F(SceneLoadingTest, ReportsProgressEveryFrameThenActivates) {
  SceneHandler::LoadLevel(1, false);
  // The frame limit turns a load that never finishes into a failed test instead of a hang.
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  // 0 before the builder runs, 0.45 of the scene service as 50, its 0.9 as 100.
  EXPECT_EQ(_reports, (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(_loaded, std::vector<std::string>{"Level1"});
  EXPECT_TRUE(WokenLevels().empty()) << "listeners run before the switch to the new scene";
  // The switch itself takes place in this frame, and the level's objects wake with it.
  Frame();
  EXPECT_EQ(ActiveScene(), "Level1");
  EXPECT_EQ(WokenLevels(), std::vector<std::string>{"Level1"});
}

TEST_F(SceneLoadingTest, AddressableProgressIsThePercentComplete) {
  UseSettings(LevelLoadMethod::Addressables);
  // Level 1 maps to the only entry, so the load goes through the key "key-thirds".
  UseCatalogue({{"key-thirds", "Thirds", SceneType::Default}});
  SceneHandler::LoadLevel(1, false);
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  // A third shows as 33, the plain percentage cut to a whole number. Scaled against 0.9, as the
  // default loader's progress is, it would show as 37.
  EXPECT_EQ(_reports, (std::vector<int>{0, 33, 100}));
  Frame();
  EXPECT_EQ(ActiveScene(), "Thirds");
}

TEST_F(SceneLoadingTest, TheStoredLevelIsReadAtTheTimeOfTheCall) {
  quorvel::DataHelper::Data().level = 2;
  SceneHandler::LoadLevel(false);
  // Changed before any frame has run: if the routine read the level later, Level1 would load
  // instead of Level2.
  quorvel::DataHelper::Data().level = 1;
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  EXPECT_EQ(_loaded, std::vector<std::string>{"Level2"});
}

TEST_F(SceneLoadingTest, ASecondRequestWhileLoadingIsIgnored) {
  SceneHandler::LoadLevel(1, false);
  // Lets the first load get under way, so that the second request meets a running one.
  Frame();
  SceneHandler::LoadLevel(2, false);
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  // Gives a request that was queued rather than dropped enough time to show up as a second entry.
  Frames(30);
  EXPECT_EQ(_loaded, std::vector<std::string>{"Level1"});
  EXPECT_EQ(ActiveScene(), "Level1");

  SceneHandler::LoadLevel(2, false);  // once the load is over, the next request is taken
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(2); }, 30));
  EXPECT_EQ(_loaded, (std::vector<std::string>{"Level1", "Level2"}));
}

TEST_F(SceneLoadingTest, ActivationWaitsForTheActivator) {
  // The test keeps its own reference, so that it can release the load after handing the activator
  // over.
  auto activator = std::make_shared<SceneActivator>();
  SceneHandler::LoadLevel(1, activator, false);
  // Twice the frames the other single loads are allowed, so the load has finished and only the
  // activator holds it back.
  Frames(60);
  EXPECT_EQ(_reports, (std::vector<int>{0, 50, 100})) << "nothing is reported while it waits";
  EXPECT_TRUE(_loaded.empty());
  EXPECT_EQ(ActiveScene(), "Splash");

  // Releasing changes nothing by itself; the Loaded state follows in the next frame and the scene
  // switch in the one after.
  activator->Activate();
  Frame();
  EXPECT_EQ(_loaded, std::vector<std::string>{"Level1"});
  Frame();
  EXPECT_EQ(ActiveScene(), "Level1");
}

TEST_F(SceneLoadingTest, TheLoadingScreenComesFirstAndShowsTheLevelsProgress) {
  SceneHandler::LoadLevel(1, true);
  // Two scenes load one after the other here, hence the longer limit.
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 60));
  Frame();
  std::vector<std::string> scenes;
  for (const auto& e : Events("scene"))
    if (e["name"] != "Splash")
      scenes.push_back(e["what"].get<std::string>() + " " + e["name"].get<std::string>());
  // The level's load is asked for right after the loading screen's activation was; the scene
  // service builds it once the loading screen has replaced the splash.
  EXPECT_EQ(scenes, (std::vector<std::string>{"loading Loading", "loading Level1",
                                              "activated Loading", "activated Level1"}));
  // So the loading screen shows the whole of the level's progress.
  std::vector<std::string> labels;
  // Keeps only the text widget's entries, which leaves the label as the player would see it
  // change.
  for (const auto& e : Events("ui"))
    if (e["widget"] == "text") labels.push_back(e["text"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading...0%", "Loading...50%", "Loading...100%"}));
}

// A catalogue whose level is the splash would load the splash, whose timeline loads the level
// again, for ever: the load is refused with one error naming the file and the field, and the
// splash stays.
TEST_F(SceneLoadingTest, ACatalogueWithTheSplashAsALevelLoadsNothing) {
  // Has to come before the load: the catalogue is checked against the reserved names when the
  // mapping first takes it.
  quorvel::ReserveSceneName("Splash");
  UseCatalogue({{"key-splash", "Splash", SceneType::Default}});
  // SetUp has already loaded the splash, so the count is compared with this one and not with zero.
  const std::size_t scenesBefore = Events("scene").size();
  gs::LogCapture log;
  SceneHandler::LoadLevel(1, false);
  Frames(30);
  EXPECT_EQ(Events("scene").size(), scenesBefore) << "no scene was loaded";
  EXPECT_EQ(ActiveScene(), "Splash");
  EXPECT_TRUE(_loaded.empty());
  // Each request (this one, and the stub splash timeline's own) is refused the same way.
  ASSERT_GE(log.Count(gs::LogLevel::Error), 1);
  for (const std::string& m : log.Messages(gs::LogLevel::Error))
    EXPECT_NE(m.find("SceneData.json: Scenes[0].SceneName loads the splash scene 'Splash'"),
              std::string::npos)
        << m;
}

TEST_F(SceneLoadingTest, TheLoaderLivesOnAPersistentObjectMadeAgainWhenDestroyed) {
  SceneHandler::LoadLevel(1, false);
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  Frame();
  // Looked up by name after the switch to Level1; an object belonging to the splash would be gone
  // by now.
  gs::Object* loader = _engine->Find("Scene Loader");
  ASSERT_NE(loader, nullptr) << "kept across the scene switch";
  // No load is running at this point. The next request must notice that the object is gone and
  // make another.
  _engine->Destroy(*loader);
  Frame();
  SceneHandler::LoadLevel(2, false);
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(2); }, 30));
  EXPECT_NE(_engine->Find("Scene Loader"), nullptr);
}

TEST_F(SceneLoadingTest, LoadersStartTheirLoadOrSayWhyNot) {
  // No scene gives no loader and no exception, unlike the bad load method at the end of this test.
  EXPECT_EQ(quorvel::ExtensionMethods::GetSceneLoader(nullptr), nullptr);
  try {
    // The constructor itself starts the load, so an unknown scene shows up here and not in a later
    // call.
    quorvel::DefaultSceneLoader loader("Nope");
    ADD_FAILURE() << "an unknown scene name must fail";
  } catch (const quorvel::MissingObjectError& e) {
    EXPECT_STREQ(e.what(), "Can't load scene: Nope");
  }
  try {
    quorvel::AddressablesSceneLoader loader("no-such-key");
    ADD_FAILURE() << "an unknown key must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-key"), std::string::npos);
  }
  // 7 stands for no load method, as a damaged settings value might; choosing a loader must throw
  // rather than fall back to one.
  UseSettings(static_cast<LevelLoadMethod>(7));
  quorvel::SceneDataBase scene{"key-level1", "Level1"};
  EXPECT_THROW(quorvel::ExtensionMethods::GetSceneLoader(&scene), std::out_of_range);
}

TEST_F(SceneLoadingTest, AnActivatedLoaderActivatesOnlyOnceAndOnlyWhenLoaded) {
  // Built without SceneHandler, so nothing but this test activates it.
  quorvel::DefaultSceneLoader loader("Level1");
  EXPECT_TRUE(loader.IsValid());
  // A call made too early is dropped, not remembered: the scene is still held back after it has
  // loaded, and the second call below is the one that counts.
  loader.Activate();
  EXPECT_FALSE(loader.Activated()) << "not loaded yet";
  ASSERT_TRUE(RunUntil([&] { return loader.Loaded(); }, 30));
  Frames(5);
  EXPECT_EQ(ActiveScene(), "Splash") << "held back";
  loader.Activate();
  EXPECT_TRUE(loader.Activated());
  Frame();
  EXPECT_EQ(ActiveScene(), "Level1");
}

// A load that fails inside the routine: logged, the run's fault, no event, and the next request
// is taken.
struct FailureCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  LevelLoadMethod method;
  std::vector<SceneData> catalogue;
  // A part of the message, looked for in both the log and the engine's fault.
  const char* problem;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FailedLoadTest : public SceneLoadingTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedLoadTest, IsLoggedAndTheNextRequestIsAccepted) {
  const FailureCase& c = GetParam();
  UseSettings(c.method);
  UseCatalogue(c.catalogue);
  SceneHandler::LoadLevel(1, false);
  // A fixed number of frames, since a failed load raises no event to wait for.
  Frames(30);
  EXPECT_TRUE(_loaded.empty());
  auto errors = _log->Messages(gs::LogLevel::Error);
  bool found = false;
  // rfind with position 0 matches only at the start, so the message must begin with the prefix and
  // name the problem somewhere after it.
  for (const auto& e : errors)
    found =
        found || (e.rfind("Level load failed: ", 0) == 0 && e.find(c.problem) != std::string::npos);
  EXPECT_TRUE(found) << "errors: " << ::testing::PrintToString(errors);
  // The failed level is the run's fault: a headless run ends on it, a window shows it.
  EXPECT_TRUE(_engine->failed());
  EXPECT_NE(_engine->fault().find(c.problem), std::string::npos) << _engine->fault();

  // The same engine and handler go on from here, which shows that the failed load no longer blocks
  // new ones.
  UseSettings(LevelLoadMethod::Default);
  UseCatalogue({{"key-level2", "Level2", SceneType::Default}});
  SceneHandler::LoadLevel(1, false);
  ASSERT_TRUE(RunUntil([&] { return LoadedCount(1); }, 30));
  EXPECT_EQ(_loaded, std::vector<std::string>{"Level2"});
}

// The cases fail at different steps: mapping the level, choosing the loader, starting the load,
// and building the scene. Each must end in the same logged error and leave the handler free.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedLoadTest,
    ::testing::Values(FailureCase{"UnknownSceneName",
                                  LevelLoadMethod::Default,
                                  {{"key-unregistered", "Nope", SceneType::Default}},
                                  "Can't load scene: Nope"},
                      FailureCase{"UnknownKey",
                                  LevelLoadMethod::Addressables,
                                  {{"no-such-key", "Level1", SceneType::Default}},
                                  "no-such-key"},
                      FailureCase{"UnregisteredAddressableScene",
                                  LevelLoadMethod::Addressables,
                                  {{"key-unregistered", "Nope", SceneType::Default}},
                                  "not registered"},
                      FailureCase{"BuilderFails",
                                  LevelLoadMethod::Default,
                                  {{"key-broken", "Broken", SceneType::Default}},
                                  "the level art is missing"},
                      FailureCase{"AddressableBuilderFails",
                                  LevelLoadMethod::Addressables,
                                  {{"key-broken", "Broken", SceneType::Default}},
                                  "the level art is missing"},
                      FailureCase{
                          "EmptyCatalogue", LevelLoadMethod::Default, {}, "no level scene is left"},
                      FailureCase{"BadLoadMethod",
                                  static_cast<LevelLoadMethod>(7),
                                  {{"key-level1", "Level1", SceneType::Default}},
                                  "LevelLoadMethod 7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwtest
