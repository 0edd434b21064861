// Fixed-step simulated loop.
#include "platform/backend/headless/headless_loop.h"

namespace gs {

long long RunHeadless(Engine& engine, const HeadlessOptions& options,
                      const std::function<bool(InputState& input, double now)>& beforeFrame,
                      const std::function<void()>& afterFrame) {
  long long frames = 0;
  InputState input;
  while (!engine.failed()) {
    // Frame n runs at (n - 1) * step: computed, not summed, so the times are exact.
    double now = static_cast<double>(engine.frameCount()) * options.step;
    if (now > options.seconds + 1e-9) break;
    engine.AdvanceClock(engine.frameCount() == 0 ? 0.0 : now - engine.time());
    bool keepGoing = beforeFrame ? beforeFrame(input, now) : true;
    engine.RunFrame(input);
    ++frames;
    if (afterFrame) afterFrame();
    if (!keepGoing || engine.failed()) break;
  }
  return frames;
}

}  // namespace gs
