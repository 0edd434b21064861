// The headless backend: a simulated clock with a fixed step (1/60 s by default) and no window.
// Each frame: beforeFrame fills the input (script, bot) and may end the run; then the engine runs
// one frame; then afterFrame (screenshots). The run ends when game time reaches `seconds`, or at
// once after the frame in which the engine met a fault (Engine::Fail; none runs if it has one).
#pragma once

#include <functional>

#include "platform/core/engine.h"

namespace gs {

struct HeadlessOptions {
  double seconds = 10;
  double step = 1.0 / 60.0;
};

// Returns the number of frames run.
long long RunHeadless(Engine& engine, const HeadlessOptions& options,
                      const std::function<bool(InputState& input, double now)>& beforeFrame,
                      const std::function<void()>& afterFrame = nullptr);

}  // namespace gs
