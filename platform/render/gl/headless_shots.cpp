// Offscreen screenshots for runs without a window.
#include "platform/render/gl/headless_shots.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/offscreen.h"

namespace gs {

namespace {
// Renders the engine offscreen when a requested time is reached and writes the picture to its
// path. The constructor sorts the requests and creates the target; AfterFrame must then be called
// after each engine frame, and marks off the shots that have come due.
constexpr double kTimeEpsilon = 1e-9;  // a shot at 1.0 is due on the frame at 0.99999999
}

ScreenshotTaker::ScreenshotTaker(int width, int height,
                                 std::vector<std::pair<double, std::string>> shots)
    : _width(width), _height(height) {
  for (auto& [time, path] : shots) _shots.push_back({time, std::move(path)});
  std::stable_sort(_shots.begin(), _shots.end(),
                   [](const Shot& a, const Shot& b) { return a.time < b.time; });
  // With nothing to shoot no target is created, so AfterFrame returns at once.
  if (_shots.empty()) return;
  _target = OffscreenTarget::Create(_width, _height, &_error);
  if (!_target && _error.empty()) _error = "offscreen rendering unavailable";
}

ScreenshotTaker::~ScreenshotTaker() = default;

int ScreenshotTaker::pending() const {
  return static_cast<int>(
      std::count_if(_shots.begin(), _shots.end(), [](const Shot& s) { return !s.taken; }));
}

void ScreenshotTaker::AfterFrame(Engine& engine) {
  if (!_target) return;
  bool rendered = false;
  for (Shot& shot : _shots) {
    if (shot.taken || engine.time() + kTimeEpsilon < shot.time) continue;
    // Marked before writing, so a failed write is reported once and not retried on later frames.
    shot.taken = true;
    // Shots due on the same frame share one rendering.
    if (!rendered) {
      _target->Render(engine);
      rendered = true;
    }
    std::string why;
    if (_target->WritePng(shot.path, &why)) {
      Log::Info("screenshot " + shot.path);
    } else {
      engine.Fail(why);  // a picture that was asked for and is missing fails the run
      if (_error.empty()) _error = why;
    }
  }
}

}  // namespace gs
