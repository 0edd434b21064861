// Extract, then render: the one-call frame of windows and offscreen targets.
#include "platform/render/gl/engine_frame.h"

#include "platform/render/extract/frame_extract.h"
#include "platform/render/gl/renderer.h"

namespace gs {

void RenderEngineFrame(GlRenderer& renderer, Engine& engine, int width, int height) {
  FrameData& frame = renderer.reusedFrame();
  ExtractFrame(engine, width, height, frame);
  renderer.Render(frame);
}

}  // namespace gs
