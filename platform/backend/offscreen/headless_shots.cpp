// Offscreen screenshots for runs without a window.
#include "platform/backend/offscreen/headless_shots.h"

#include "platform/backend/offscreen/offscreen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gs {

ScreenshotTaker::ScreenshotTaker(int width, int height,
                                 std::vector<std::pair<double, std::string>> shots)
    : _width(width), _height(height), _shots(std::move(shots)) {
  if (_shots.empty()) return;
  _target = OffscreenTarget::Create(_width, _height, &_error);
  if (!_target && _error.empty()) _error = "offscreen rendering unavailable";
}

ScreenshotTaker::~ScreenshotTaker() = default;

void ScreenshotTaker::AfterFrame(Engine& engine) {
  if (!_target || !_shots.AnyDue(engine.time())) return;
  _target->Render(engine);
  for (const std::string& path : _shots.TakeDue(engine.time())) {
    std::string why;
    if (_target->WritePng(path, &why)) {
      Log::Info("screenshot " + path);
    } else {
      engine.Fail(why);  // a picture that was asked for and is missing fails the run
      if (_error.empty()) _error = why;
    }
  }
}

}  // namespace gs
