// Draws a running engine's frame in one call: the frame is extracted into the renderer's reused
// FrameData, then rendered. Windows and offscreen targets call this once a frame.
#pragma once

namespace gs {

class Engine;
class GlRenderer;

// Extracts ENGINE's frame for a WIDTH x HEIGHT target and draws it into the bound framebuffer.
void RenderEngineFrame(GlRenderer& renderer, Engine& engine, int width, int height);

}  // namespace gs
