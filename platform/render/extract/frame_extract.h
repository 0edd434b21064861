// The step between the scene and the renderer: reads the main camera, the scene light, the
// enabled mesh renderers and the collected draw lists of one engine into a FrameData. The
// frame's vectors keep their room, so extracting steady frames into the same FrameData
// allocates nothing.
#pragma once

#include "platform/render/frame_data.h"

namespace gs {

class Engine;

// Fills FRAME with ENGINE's frame as seen in a WIDTH x HEIGHT target (the projection takes that
// aspect). Draws the renderer would skip (no mesh, no triangles, a sub-mesh past the indices) are
// left out.
void ExtractFrame(Engine& engine, int width, int height, FrameData& frame);

}  // namespace gs
