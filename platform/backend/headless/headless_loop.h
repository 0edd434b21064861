// A whole headless run of an engine in one call: the frame loop on the fixed-step backend (1/60 s
// by default), for tests and tools. Each frame: beforeFrame fills the input (script, bot) and may
// end the run; then the engine runs one frame; then afterFrame. The run ends when game time
// reaches `seconds`, or at once after the frame in which the engine met a fault (Engine::Fail;
// none runs if it has one).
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
