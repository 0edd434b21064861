// Screenshots of a run with no window: after each frame, if a shot is due (the first frame whose
// game time reaches its time), the frame is rendered offscreen and written as a PNG. Frames with
// no shot due cost nothing.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/shot_schedule.h"

namespace gs {

class Engine;
class OffscreenTarget;

class ScreenshotTaker {
 public:
  // SHOTS: (game time in seconds, PNG path). The offscreen target is made at once if any shot is
  // asked for; Ok() tells whether that worked.
  ScreenshotTaker(int width, int height, std::vector<std::pair<double, std::string>> shots);
  ~ScreenshotTaker();
  ScreenshotTaker(const ScreenshotTaker&) = delete;
  ScreenshotTaker& operator=(const ScreenshotTaker&) = delete;

  bool Ok() const { return _error.empty(); }
  // The first problem met: the offscreen target could not be made or a PNG could not be written
  // (that is also a fault of the engine's run, see Engine::Fail).
  std::string error() const { return _error; }
  // Shots still waiting for their time.
  int pending() const { return _shots.pending(); }

  void AfterFrame(Engine& engine);

 private:
  int _width, _height;
  ShotSchedule _shots;
  std::unique_ptr<OffscreenTarget> _target;
  std::string _error;
};

}  // namespace gs
