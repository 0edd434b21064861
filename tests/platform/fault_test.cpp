// Faults that stop the game: every way an error escapes the game's code reaches the engine's one
// fault (the first kept, each logged), the headless loop ends in the frame of the fault, and a
// data folder that cannot hold the player's files is found before the run starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/startup.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"

namespace gs {
namespace {
using testing::LoadSceneNow;
using testing::RunFrames;

struct ThrowsInAwake : Behaviour<ThrowsInAwake> {
  void Awake() override { throw std::runtime_error("no palette in this scene"); }
};
struct ThrowsInUpdate : Behaviour<ThrowsInUpdate> {
  void Update() override { throw std::out_of_range("stage 7 of 5"); }
};
// Start only hands the routine over. The throw sits behind a wait, so the error is raised when the
// routine is resumed in a later frame, not inside the Start hook.
struct ThrowsInRoutine : Behaviour<ThrowsInRoutine> {
  void Start() override { StartRoutine(Later()); }
  Routine Later() {
    co_await NextFrame{};
    throw std::runtime_error("the lens went missing");
  }
};

// Collects the messages of the trace's fault lines while a test runs. The trace listener and the
// start-up hooks are static state that outlives a test, so TearDown has to undo both.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace::SetListener([this](const nlohmann::ordered_json& line) {
      // Other events pass through the same listener; only lines marked "fault" count, so the size
      // of the list is the number of faults the trace reported.
      if (line["event"] == "fault") faultEvents.push_back(line["message"]);
    });
  }
  void TearDown() override {
    // The listener captured this fixture's pointer, which would dangle once the fixture is
    // destroyed.
    Trace::SetListener(nullptr);
    // The table below registers a start-up hook that throws; it must not be left for whichever
    // test runs next in this process.
    Startup::Reset();
  }
  std::vector<std::string> faultEvents;
};

TEST_F(FaultTest, EveryErrorThatEscapesTheGameBecomesTheRunsFault) {
  struct Case {
    const char* what;
    // Provokes the error in the engine it is given. It must return normally: an exception that got
    // past the engine would leave the lambda and abort the whole table.
    std::function<void(Engine&)> cause;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"a builder that throws",
       [](Engine& e) {
         // No frame is run in this case, so the fault has to be recorded by the time LoadScene
         // returns.
         SceneManager::Register("fault-broken", [] { throw std::runtime_error("no such mesh"); });
         e.scenes().LoadScene("fault-broken");
       },
       "building scene 'fault-broken' failed: no such mesh"},
      {"a builder that throws in a later step, loading in the background",
       [](Engine& e) {
         // The explicit return type is required because the co_yield makes this lambda a
         // coroutine. The throw comes after the yield, so the first step succeeds and the error
         // appears only when the build is resumed.
         SceneManager::Register("fault-steps", []() -> SceneBuild {
           co_yield 0.5f;
           throw std::runtime_error("the wall texture is missing");
         });
         e.scenes().LoadSceneAsync("fault-steps");
         // The background load moves on with the frames, so some must run before the builder gets
         // past its yield and throws.
         RunFrames(e, 5);
       },
       "building scene 'fault-steps' failed: the wall texture is missing"},
      {"an Awake hook",
       [](Engine& e) {
         LoadSceneNow(e,
                      [] { Engine::Current().CreateObject("hud").AddComponent<ThrowsInAwake>(); });
       },
       "Awake of a component on 'hud' failed: no palette in this scene"},
      {"an Update hook",
       [](Engine& e) {
         LoadSceneNow(
             e, [] { Engine::Current().CreateObject("flow").AddComponent<ThrowsInUpdate>(); });
         RunFrames(e, 2);
       },
       "Update of a component on 'flow' failed: stage 7 of 5"},
      {"a timed routine",
       [](Engine& e) {
         LoadSceneNow(
             e, [] { Engine::Current().CreateObject("lens").AddComponent<ThrowsInRoutine>(); });
         // One frame more than the Update case: the routine is started from Start and must then be
         // resumed after its wait before it can throw.
         RunFrames(e, 3);
       },
       "a timed routine stopped with an error: the lens went missing"},
      {"a start-up hook",
       [](Engine&) {
         // Clears hooks left from elsewhere, so that the phase runs just the one registered here.
         // The engine parameter is unnamed because Startup::Run is given no engine, yet the fault
         // must still land in the one the loop has just made.
         Startup::Reset();
         Startup::Register(StartupPhase::BeforeAnything, "Game.Init",
                           [] { throw std::out_of_range("no settings asset"); });
         Startup::Run(StartupPhase::BeforeAnything);
       },
       "start-up hook 'Game.Init' failed: no settings asset"},
  };
  for (const Case& c : cases) {
    faultEvents.clear();
    // A new engine for each case, since an engine keeps its first fault and would hide the message
    // of the next case. The list of fault events belongs to the fixture, so it is cleared by hand.
    Engine engine;
    LogCapture capture;
    EXPECT_FALSE(engine.failed());
    c.cause(engine);
    EXPECT_TRUE(engine.failed()) << c.what;
    EXPECT_NE(engine.fault().find(c.fragment), std::string::npos)
        << c.what << ": " << engine.fault();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.fragment)) << c.what;
    // The count holds even where a case runs several frames after or around the error.
    EXPECT_EQ(faultEvents.size(), 1u) << c.what << ": one fault line in the trace";
  }
}

TEST_F(FaultTest, TheFirstFaultIsKeptAndLaterOnesAreOnlyLogged) {
  Engine engine;
  LogCapture capture;
  engine.Fail("levels/Level03.json: stages[5] is one stage too many");
  engine.Fail("Level load failed: levels/Level03.json: stages[5] is one stage too many");
  // An empty message is logged like the others and must not wipe out the fault already kept.
  engine.Fail("");
  EXPECT_EQ(engine.fault(), "levels/Level03.json: stages[5] is one stage too many");
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
  // Three failures give three error lines in the log but a single fault event, the one for the
  // fault that was kept.
  EXPECT_EQ(faultEvents.size(), 1u);
  Engine::FailCurrent("through the current engine");
  EXPECT_EQ(capture.Count(LogLevel::Error), 4);
}

TEST_F(FaultTest, TheHeadlessLoopEndsInTheFrameOfTheFault) {
  struct FailsAtHalfASecond : Behaviour<FailsAtHalfASecond> {
    void Update() override {
      // The small tolerance keeps a rounding error in the frame time from delaying the fault by
      // one frame, which would make the count below 32.
      if (Time::Now() >= 0.5 - 1e-9) throw std::runtime_error("the paint target is gone");
    }
  };
  Engine engine;
  LogCapture capture;
  LoadSceneNow(engine,
               [] { Engine::Current().CreateObject("stage").AddComponent<FailsAtHalfASecond>(); });
  HeadlessOptions options;
  // Far longer than the half second to the fault, so a loop that ignored the fault would run on
  // and miss the expected count.
  options.seconds = 60;
  int fed = 0;
  long long frames = RunHeadless(engine, options, [&](InputState&, double) {
    ++fed;
    return true;
  });
  EXPECT_TRUE(engine.failed());
  // With frame 1 at 0 s and steps of 1/60 s, frame 31 runs at 30/60 = 0.5 s.
  EXPECT_EQ(frames, 31) << "frame 31 runs at 0.5 s and is the last";
  // The feed is called once for each frame, the one with the fault included, and not again
  // afterwards.
  EXPECT_EQ(fed, 31);

  // A run that has its fault before the first frame runs none.
  Engine failed;
  failed.Fail("the data folder '/x' cannot hold the player's files: it is a file, not a folder");
  EXPECT_EQ(RunHeadless(failed, options, nullptr), 0);
}

TEST(DataFolderCheckTest, AFolderThatCannotHoldThePlayersFilesIsNamedWithItsProblem) {
  namespace fs = std::filesystem;
  const std::string base = std::string(GS_TEST_TMP) + "/data-folder-check";
  // Files left by an earlier run would spoil the cases: "new/deeper" has to be absent so that the
  // check must create both levels.
  fs::remove_all(base);
  fs::create_directories(base + "/locked");
  Files::WriteText(base + "/a-file", "not a folder");
  // Read and execute without write: the owner can list and enter the folder but cannot make a file
  // in it.
  fs::permissions(base + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string folder;
    std::string fragment;  // empty: usable
  };
  std::vector<Case> cases = {
      {base + "/new/deeper", ""},
      {base + "/a-file", "it is a file, not a folder"},
      {base + "/a-file/inside", "cannot create folder"},
  };
  // The superuser writes into any folder; the lock only means something to others.
  if (::geteuid() != 0) cases.push_back({base + "/locked", "a new file cannot be made in it"});
  for (const Case& c : cases) {
    Paths::SetDataFolder(c.folder);
    std::string error;
    bool ok = Paths::CheckDataFolder(&error);
    if (c.fragment.empty()) {
      EXPECT_TRUE(ok) << c.folder << ": " << error;
      EXPECT_TRUE(fs::is_directory(c.folder));
      EXPECT_TRUE(fs::is_empty(c.folder)) << "the check leaves nothing behind";
    } else {
      EXPECT_FALSE(ok) << c.folder;
      // The message must carry both the folder as it was set and the particular problem, so that
      // the player can tell which path to mend.
      EXPECT_NE(error.find("the data folder '" + c.folder +
                           "' cannot hold the player's files: " + c.fragment),
                std::string::npos)
          << error;
    }
  }
  // Gives the write permission back, so the folder can be used and cleared normally later.
  fs::permissions(base + "/locked", fs::perms::owner_all);
  // The data folder is static state, so the path of the last case must not stay set for later
  // tests.
  Paths::SetDataFolder("");
}

}  // namespace
}  // namespace gs
