// The one frame loop: time, feed, frame, present, pictures, the end of the run.
#include "platform/loop/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/loop/frame_stats.h"
#include "platform/loop/png.h"
#include "platform/services/app_settings.h"

namespace gs {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a longer gap (a breakpoint, a stall) is one such step
constexpr double kTimeEpsilon = 1e-9;
constexpr double kHiddenPoll = 0.1;  // how often a hidden app looks for its way back

double NormalFrame() {
  int fps = Application::TargetFrameRate();
  return fps > 0 ? 1.0 / fps : 1.0 / 60.0;
}

// The stopwatch of the statistics: what the frame cost, not what the game's clock says.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameLoop::FrameLoop(Backend& backend, Engine& engine, FrameLoopOptions options)
    : _backend(backend),
      _engine(engine),
      _options(std::move(options)),
      _shots(std::move(_options.screenshots)) {
  const char* asked = std::getenv("GS_FRAME_STATS");
  if (_options.frameStats || (asked && *asked == '1')) _stats = std::make_unique<FrameStats>();
}

FrameLoop::~FrameLoop() = default;

Engine& FrameLoop::shown() {
  return _faultScreen ? *_faultScreen : _engine;
}

void FrameLoop::Begin(double now) {
  _started = true;
  // A fresh engine's first frame runs at time 0; one that has run frames goes on with a step.
  _origin = _engine.frameCount() == 0 ? now : now - _engine.time() - NormalFrame();
  _last = now;
  _nextDue = now;
}

double FrameLoop::StepFor(double now) {
  double gap = now - _last;
  double step = _resumed ? NormalFrame() : std::clamp(gap, 0.0, kMaxFrameSeconds);
  if (_resumed) _nextDue = now;
  _resumed = false;
  _lost += gap - step;
  _last = now;
  return step;
}

bool FrameLoop::SwitchToFaultScreen() {
  if (!_options.faultScreen) return false;
  _faultScreen = _options.faultScreen(_engine.fault());
  if (!_faultScreen) return false;
  _faultAt = _engine.time();
  return true;
}

// The shown engine's screen follows the drawable when the drawable changes (and when the fault
// screen takes over), so a size set from elsewhere between changes stands.
void FrameLoop::FollowDrawableSize(bool force) {
  glm::ivec2 size = glm::max(_backend.DrawableSize(), glm::ivec2(1));
  if (size == _drawable && !force) return;
  _drawable = size;
  Engine& e = shown();
  if (size.x != e.screenWidth() || size.y != e.screenHeight()) e.SetScreenSize(size.x, size.y);
}

void FrameLoop::WriteDueShots() {
  if (_shots.empty() || !_shots.AnyDue(_runTime)) return;
  glm::ivec2 size{0};
  bool haveFrame = _backend.ReadPixels(_pixels, size);
  for (const std::string& path : _shots.TakeDue(_runTime)) {
    std::string why;
    // A picture that was asked for and is missing is a fault of the run.
    if (!haveFrame)
      _engine.Fail("cannot read back the frame for " + path);
    else if (WritePng(path, _pixels, size.x, size.y, &why))
      Log::Info("screenshot " + path);
    else
      _engine.Fail(why);
  }
}

bool FrameLoop::End() {
  if (!_over && _stats) _stats->Print();
  _over = true;
  return false;
}

bool FrameLoop::Tick() {
  if (_over) return false;
  BackendEvents events;
  _backend.PollInput(_input, events);
  if (events.quit) return End();
  if (events.hidden) _hidden = true;
  if (events.shown && _hidden) {
    _hidden = false;
    _resumed = _started;
  }
  if (_hidden) return true;  // the game's clock stands still until the app is back

  double now = _backend.Now();
  if (!_started) Begin(now);
  bool switched = false;
  if (_engine.failed() && !_faultScreen) {
    if (!SwitchToFaultScreen()) return End();
    switched = true;
  }
  double step = StepFor(now);
  double runTime = _frames == 0 && _engine.frameCount() == 0 ? 0.0 : now - _origin - _lost;
  if (_options.seconds > 0 && runTime > _options.seconds + kTimeEpsilon) return End();
  _runTime = runTime;
  FollowDrawableSize(switched);

  bool keepGoing = true;
  double frameStart = WallSeconds();
  if (_faultScreen) {
    _faultScreen->AdvanceClock(_runTime - _faultAt - _faultScreen->time());
    _faultScreen->RunFrame(_input);
  } else {
    _engine.AdvanceClock(_engine.frameCount() == 0 ? 0.0 : _runTime - _engine.time());
    // The feed sees the time of the frame it fills, read from the clock.
    if (_options.feed) keepGoing = _options.feed(_input, _engine.time());
    _engine.RunFrame(_input);
  }
  double frameEnd = WallSeconds();
  _backend.Present(shown());
  if (_stats) _stats->Add(frameEnd - frameStart, WallSeconds() - frameEnd, step);
  ++_frames;
  WriteDueShots();
  if (_options.afterFrame) _options.afterFrame();

  if (!keepGoing) return End();
  if (_engine.failed() && !_faultScreen && !_options.faultScreen) return End();
  return true;
}

void FrameLoop::Run() {
  while (Tick()) {
    if (_hidden) {
      _backend.WaitForNextFrame(_backend.Now() + kHiddenPoll);
      continue;
    }
    // Pacing: when vsync already holds the backend to the display, this waits little or not at
    // all; a loop that fell behind starts again from now rather than racing to catch up.
    int fps = Application::TargetFrameRate();
    if (fps <= 0) continue;
    _nextDue += 1.0 / fps;
    double now = _backend.Now();
    if (_nextDue < now - NormalFrame()) _nextDue = now;
    _backend.WaitForNextFrame(_nextDue);
  }
}

}  // namespace gs
