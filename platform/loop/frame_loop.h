// The one frame loop, written once for every backend: it owns the run's time (each frame's step
// from the backend's clock, clamped, standing still while the app is hidden), feeds scripted or
// bot input with the time of the frame about to run, runs the engine, presents, writes the
// screenshots that are due, ends the run at --seconds, on quit or at a fault (or switches to the
// fault screen), and keeps frame statistics. Tick() runs one frame, for a browser's animation
// frames; Run() ticks and paces until the run is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/input.h"
#include "platform/loop/shot_schedule.h"

namespace gs {

class Engine;
struct FrameStats;

struct FrameLoopOptions {
  // Game seconds after which no frame starts (0: until the backend quits).
  double seconds = 0;
  // (game time, PNG path): each is written on the first frame whose time reaches it.
  std::vector<std::pair<double, std::string>> screenshots;
  // Fills (and may change) the input of the frame about to run, given that frame's time; false
  // ends the run once that frame has run. Not called while the fault screen shows.
  std::function<bool(InputState& input, double now)> feed;
  // Called after every frame, once it is presented and its pictures are written.
  std::function<void()> afterFrame;
  // Makes what is shown once the game has a fault: an engine of its own with the message for
  // the player; the run's time goes on from where the game stopped. Unset: a fault ends the run
  // after the frame that met it.
  std::function<std::unique_ptr<Engine>(const std::string& message)> faultScreen;
  // Print the distribution of frame times when the run ends (GS_FRAME_STATS=1 does as well).
  bool frameStats = false;
};

class FrameLoop {
 public:
  FrameLoop(Backend& backend, Engine& engine, FrameLoopOptions options);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs at most one frame. False once the run is over (the frame that ended it has run).
  bool Tick();
  // Ticks, pacing each frame with the backend, until the run is over.
  void Run();

  bool over() const { return _over; }
  long long frames() const { return _frames; }
  // The game time of the last frame run, counted on across a fault screen.
  double runTime() const { return _runTime; }
  bool showingFaultScreen() const { return _faultScreen != nullptr; }
  Engine& shown();

 private:
  void Begin(double now);
  double StepFor(double now);
  bool SwitchToFaultScreen();
  void FollowDrawableSize(bool force);
  void WriteDueShots();
  bool End();

  Backend& _backend;
  Engine& _engine;
  FrameLoopOptions _options;
  ShotSchedule _shots;
  InputState _input;
  std::unique_ptr<Engine> _faultScreen;
  double _faultAt = 0;  // the game's time when the fault screen took over
  bool _started = false;
  bool _hidden = false;
  bool _resumed = false;
  bool _over = false;
  double _origin = 0;  // the clock at the first frame
  double _last = 0;    // the clock at the last frame
  double _lost = 0;    // clock seconds the game did not see: hidden stretches, clamped steps
  double _nextDue = 0;
  long long _frames = 0;
  double _runTime = 0;
  glm::ivec2 _drawable{0};
  std::vector<std::uint8_t> _pixels;
  std::unique_ptr<FrameStats> _stats;
};

}  // namespace gs
