// Fixed-step simulated clock, no window.
#include "platform/backend/headless/headless_backend.h"

namespace gs {

HeadlessBackend::HeadlessBackend(glm::ivec2 size, double step, long long firstFrame)
    : _size(size), _step(step), _polls(firstFrame) {}

bool HeadlessBackend::Start(std::string*) {
  return true;
}

void HeadlessBackend::PollInput(InputState& input, BackendEvents&) {
  // Nothing arrives from outside: the feed writes the whole of each frame's input.
  (void)input;
  ++_polls;
}

// Computed from the frame number, not summed, so the times are exact.
double HeadlessBackend::Now() {
  return static_cast<double>(_polls - 1) * _step;
}

bool HeadlessBackend::ReadPixels(std::vector<std::uint8_t>&, glm::ivec2&) {
  return false;
}

}  // namespace gs
