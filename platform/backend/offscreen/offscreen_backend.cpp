// Fixed-step headless frames, drawn offscreen when they are read back.
#include "platform/backend/offscreen/offscreen_backend.h"

#include "platform/backend/offscreen/offscreen.h"

namespace gs {

OffscreenBackend::OffscreenBackend(glm::ivec2 size, double step) : HeadlessBackend(size, step) {}

// Defined here, where OffscreenTarget is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
OffscreenBackend::~OffscreenBackend() = default;

bool OffscreenBackend::Start(std::string* error) {
  std::string why;
  _target = OffscreenTarget::Create(DrawableSize().x, DrawableSize().y, &why);
  if (_target) return true;
  if (error) *error = why.empty() ? "offscreen rendering unavailable" : why;
  return false;
}

// Renders on demand through the pointer Present stored, so that engine must still be alive.
// Returns false before the first Present and after Shutdown.
bool OffscreenBackend::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
  if (!_target || !_presented) return false;
  _target->Render(*_presented);
  size = {_target->width(), _target->height()};
  return _target->ReadPixels(rgba);
}

void OffscreenBackend::Shutdown() {
  _presented = nullptr;
  _target.reset();
}

}  // namespace gs
