// The frame loop on a fake machine whose clock and events a test writes down poll by poll: each
// frame's time from the clock (clamped, standing still while hidden), the feed seeing the time
// of the frame it fills, pictures on the first frame at or after their time, the end of a run
// (--seconds, quit, a finished feed, a fault) and the switch to the fault screen.
#include "platform/loop/frame_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/app_settings.h"
#include "tests/common/fresh_data_folder.h"

namespace gs {
namespace {
using testing::LoadSceneNow;

// What the fake machine reports at one poll.
struct Poll {
  double clock = 0;
  bool hidden = false;
  bool shown = false;
  bool quit = false;
};

// Once its polls are used up, it asks to quit.
class FakeBackend : public Backend {
 public:
  explicit FakeBackend(std::vector<Poll> polls) : _polls(std::move(polls)) {}
  bool Start(std::string*) override { return true; }
  void PollInput(InputState&, BackendEvents& events) override {
    ++polled;
    if (_next >= _polls.size()) {
      events.quit = true;
      return;
    }
    const Poll& p = _polls[_next++];
    _clock = p.clock;
    events.hidden = p.hidden;
    events.shown = p.shown;
    events.quit = p.quit;
  }
  double Now() override { return _clock; }
  glm::ivec2 DrawableSize() override { return {4, 2}; }
  void Present(Engine& shown) override { presented.push_back(&shown); }
  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override {
    if (!canReadBack) return false;
    size = {4, 2};
    rgba.assign(4 * 2 * 4, 200);
    return true;
  }
  void Shutdown() override {}

  bool canReadBack = true;
  int polled = 0;
  std::vector<Engine*> presented;

 private:
  std::vector<Poll> _polls;
  std::size_t _next = 0;
  double _clock = 0;
};

// The times at which the game's components ran their Update.
struct UpdateTimes : Behaviour<UpdateTimes> {
  std::vector<double>* times = nullptr;
  double failAt = -1;
  void Update() override {
    times->push_back(Time::Now());
    if (failAt >= 0 && Time::Now() >= failAt - 1e-9) Engine::Current().Fail("the stage is gone");
  }
};

std::vector<Poll> Clock(std::initializer_list<double> readings) {
  std::vector<Poll> polls;
  for (double t : readings) polls.push_back({t});
  return polls;
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetTargetFrameRate(30);
    LoadSceneNow(_engine, [this] {
      _recorder = &Engine::Current().CreateObject("clockwatch").AddComponent<UpdateTimes>();
      _recorder->times = &_updates;
    });
  }
  void TearDown() override { Application::SetTargetFrameRate(60); }

  // Ticks until the run is over; a loop that ignores the backend's quit fails rather than hangs.
  static void RunAll(FrameLoop& loop) {
    for (int tick = 0; tick < 100 && loop.Tick(); ++tick) {
    }
    EXPECT_TRUE(loop.over()) << "the run goes on after the backend quit";
  }

  Engine _engine;
  UpdateTimes* _recorder = nullptr;
  std::vector<double> _updates;
  std::vector<double> _fed;

  FrameLoopOptions Feeding() {
    FrameLoopOptions options;
    options.feed = [this](InputState&, double now) {
      _fed.push_back(now);
      return true;
    };
    return options;
  }
};

TEST_F(FrameLoopTest, EachFrameRunsAtItsTimeFromTheClockAndTheFeedSeesThatTime) {
  // Uneven steps, and a stall of 1.45 s that counts as one step of 0.1 s.
  FakeBackend backend(Clock({5.0, 5.02, 5.05, 6.5, 6.51}));
  FrameLoop loop(backend, _engine, Feeding());
  RunAll(loop);
  const std::vector<double> expected = {0, 0.02, 0.05, 0.15, 0.16};
  ASSERT_EQ(_updates.size(), expected.size());
  ASSERT_EQ(_fed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(_updates[i], expected[i], 1e-9) << "frame " << i + 1;
    EXPECT_DOUBLE_EQ(_fed[i], _updates[i]) << "the feed of frame " << i + 1;
  }
  EXPECT_EQ(loop.frames(), 5);
  EXPECT_NEAR(loop.runTime(), 0.16, 1e-9);
}

TEST_F(FrameLoopTest, APictureIsWrittenOnTheFirstFrameAtOrAfterItsTime) {
  std::string dir = testing::FreshTestFolder("platform");
  struct Case {
    double time;
    int frame;  // the frame that writes it; 0: none does
  };
  const std::vector<Case> cases = {
      {0.0, 1},        // the first frame
      {0.01, 2},       // between two frames: the later one
      {0.02, 2},       // exactly on a frame
      {0.04, 3},       // two pictures due on one frame
      {0.05, 3},       // a frame a hair before the picture's time is its frame
      {0.0500001, 4},  // just after a frame: the next one
      {0.3, 0},        // after the last frame: never
  };
  FakeBackend backend(Clock({0, 0.02, 0.05 - 1e-10, 0.1}));
  FrameLoopOptions options;
  for (std::size_t i = 0; i < cases.size(); ++i)
    options.screenshots.emplace_back(cases[i].time, dir + "/" + std::to_string(i) + ".png");
  std::vector<std::vector<bool>> seen;  // per frame, which pictures exist after it
  options.afterFrame = [&] {
    std::vector<bool> exists;
    for (std::size_t i = 0; i < cases.size(); ++i)
      exists.push_back(std::filesystem::exists(dir + "/" + std::to_string(i) + ".png"));
    seen.push_back(exists);
  };
  FrameLoop loop(backend, _engine, std::move(options));
  RunAll(loop);
  ASSERT_EQ(seen.size(), 4u);
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (int frame = 1; frame <= 4; ++frame)
      EXPECT_EQ(seen[frame - 1][i], cases[i].frame != 0 && frame >= cases[i].frame)
          << "picture at " << cases[i].time << " after frame " << frame;
  EXPECT_FALSE(_engine.failed()) << _engine.fault();
}

TEST_F(FrameLoopTest, AMissingPictureIsAFaultNamingItAndEndsTheRun) {
  std::string dir = testing::FreshTestFolder("platform");
  struct Case {
    const char* name;
    bool canReadBack;
    std::string path;
  };
  for (const Case& c : {Case{"no renderer", false, dir + "/shot.png"},
                        Case{"no such folder", true, dir + "/missing/shot.png"}}) {
    Engine engine;
    FakeBackend backend(Clock({0, 0.02, 0.05, 0.1}));
    backend.canReadBack = c.canReadBack;
    FrameLoopOptions options;
    options.screenshots = {{0.02, c.path}};
    FrameLoop loop(backend, engine, std::move(options));
    RunAll(loop);
    EXPECT_TRUE(engine.failed()) << c.name;
    EXPECT_NE(engine.fault().find(c.path), std::string::npos) << c.name << ": " << engine.fault();
    EXPECT_EQ(loop.frames(), 2) << c.name << ": the run ends with the frame of the picture";
  }
}

TEST_F(FrameLoopTest, TheRunEnds) {
  struct Case {
    const char* what;
    std::vector<Poll> polls;
    double seconds;
    int feedUntil;  // the feed says it is done on this frame (0: never)
    long long frames;
  };
  const std::vector<Case> cases = {
      {"before the first frame that would start after --seconds", Clock({0, 0.02, 0.05, 0.07}),
       0.05, 0, 3},
      {"on quit, without another frame",
       {{0}, {0.02}, {0.04, false, false, true}, {0.06}},
       0,
       0,
       2},
      {"once the feed is done, after its frame", Clock({0, 0.02, 0.05, 0.07}), 0, 2, 2},
  };
  for (const Case& c : cases) {
    Engine engine;
    FakeBackend backend(c.polls);
    FrameLoopOptions options;
    options.seconds = c.seconds;
    int fed = 0;
    options.feed = [&](InputState&, double) { return ++fed != c.feedUntil; };
    FrameLoop loop(backend, engine, std::move(options));
    RunAll(loop);
    EXPECT_EQ(loop.frames(), c.frames) << c.what;
    EXPECT_EQ(engine.frameCount(), c.frames) << c.what;
    int polled = backend.polled;
    EXPECT_FALSE(loop.Tick()) << c.what;
    EXPECT_EQ(backend.polled, polled) << c.what << ": an ended run polls no more";
  }
}

TEST_F(FrameLoopTest, AHiddenStretchStandsTheGameStillAndTheFirstFrameBackTakesANormalStep) {
  FakeBackend backend({{0},
                       {0.02},
                       {0.03, true},  // hidden
                       {0.5},
                       {1.7},
                       {2.0, false, true},  // back
                       {2.02}});
  FrameLoop loop(backend, _engine, Feeding());
  RunAll(loop);
  const double normal = 1.0 / 30;  // the target frame rate of this test
  const std::vector<double> expected = {0, 0.02, 0.02 + normal, 0.04 + normal};
  ASSERT_EQ(_updates.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(_updates[i], expected[i], 1e-9) << "frame " << i + 1;
  EXPECT_EQ(_fed.size(), expected.size()) << "no feed while hidden";
  EXPECT_EQ(backend.presented.size(), expected.size()) << "nothing is presented while hidden";
}

TEST_F(FrameLoopTest, AFaultSwitchesToTheFaultScreenWhoseTimeCarriesTheRunOn) {
  std::string dir = testing::FreshTestFolder("platform");
  _recorder->failAt = 0.05;
  FakeBackend backend(Clock({0, 0.02, 0.05, 0.07, 0.1, 0.2}));
  FrameLoopOptions options = Feeding();
  std::string message;
  Engine* screen = nullptr;
  options.faultScreen = [&](const std::string& m) {
    message = m;
    auto made = std::make_unique<Engine>();
    screen = made.get();
    return made;
  };
  options.screenshots = {{0.1, dir + "/fault.png"}};
  std::vector<double> runTimes;
  FrameLoop* running = nullptr;
  options.afterFrame = [&] { runTimes.push_back(running->runTime()); };
  FrameLoop loop(backend, _engine, std::move(options));
  running = &loop;
  RunAll(loop);

  EXPECT_EQ(message, "the stage is gone");
  EXPECT_EQ(_updates.size(), 3u) << "the game stands still from its fault on";
  EXPECT_NEAR(_engine.time(), 0.05, 1e-9);
  EXPECT_EQ(_fed.size(), 3u) << "nothing feeds the fault screen";
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(loop.showingFaultScreen());
  EXPECT_EQ(screen->frameCount(), 3);
  EXPECT_NEAR(screen->time(), 0.2 - 0.05, 1e-9) << "the fault screen's clock starts at the fault";
  const std::vector<double> expected = {0, 0.02, 0.05, 0.07, 0.1, 0.2};
  ASSERT_EQ(runTimes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(runTimes[i], expected[i], 1e-9) << "frame " << i + 1;
  ASSERT_EQ(backend.presented.size(), 6u);
  EXPECT_EQ(backend.presented[2], &_engine) << "the frame of the fault still shows the game";
  EXPECT_EQ(backend.presented[3], screen);
  EXPECT_TRUE(std::filesystem::exists(dir + "/fault.png")) << "pictures go on at the run's time";
  EXPECT_EQ(screen->screenWidth(), 4) << "the fault screen fills the drawable";
}

TEST_F(FrameLoopTest, AGameThatFailedBeforeItsFirstFrameShowsTheFaultScreenFromTheStart) {
  _engine.Fail("the data folder is a file");
  FakeBackend backend(Clock({0, 0.02}));
  FrameLoopOptions options;
  options.faultScreen = [](const std::string&) { return std::make_unique<Engine>(); };
  FrameLoop shown(backend, _engine, std::move(options));
  RunAll(shown);
  EXPECT_TRUE(shown.showingFaultScreen());
  EXPECT_EQ(shown.shown().frameCount(), 2);
  EXPECT_EQ(_updates.size(), 0u);
}

}  // namespace
}  // namespace gs
