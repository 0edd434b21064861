// A headless run of an engine: the frame loop on the fixed-step backend.
#include "platform/backend/headless/headless_loop.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/loop/frame_loop.h"

namespace gs {

long long RunHeadless(Engine& engine, const HeadlessOptions& options,
                      const std::function<bool(InputState& input, double now)>& beforeFrame,
                      const std::function<void()>& afterFrame) {
  HeadlessBackend backend({engine.screenWidth(), engine.screenHeight()}, options.step,
                          engine.frameCount());
  FrameLoopOptions loop;
  loop.seconds = options.seconds;
  loop.feed = beforeFrame;
  loop.afterFrame = afterFrame;
  FrameLoop frames(backend, engine, std::move(loop));
  frames.Run();
  return frames.frames();
}

}  // namespace gs
