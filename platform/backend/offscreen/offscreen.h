// Rendering with no window: an EGL context with no surface (Mesa's surfaceless platform), drawing
// into a framebuffer object; the 3D pass is multisampled (4x) and resolved when the driver offers
// it. Works with no display at all; CI, bots and the headless screenshot path use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/renderer.h"

namespace gs {

class Engine;

class OffscreenTarget {
 public:
  // Makes the context, the framebuffers and the renderer. Returns nullptr with a one-line ERROR
  // when EGL or a GL 3.3 core context is unavailable, or the shaders do not build.
  // SAMPLES is the multisampling of the 3D pass (0 = none).
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string* error,
                                                 int samples = 4);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  int samples() const { return _renderer->sceneSamples(); }
  GlRenderer& renderer() { return *_renderer; }

  // Draws ENGINE's frame (and resolves it, ready to be read).
  void Render(Engine& engine);
  // The last rendered frame, RGBA8, rows bottom to top.
  bool ReadPixels(std::vector<std::uint8_t>& rgba);
  // The last rendered frame as an upright PNG.
  bool WritePng(const std::string& path, std::string* error);

 private:
  struct Egl;
  OffscreenTarget() = default;
  bool MakeCurrent();
  bool MakeFramebuffers(std::string* error);

  int _width = 0, _height = 0;
  std::unique_ptr<Egl> _egl;
  GLuint _fbo = 0, _color = 0, _depth = 0;
  std::unique_ptr<GlRenderer> _renderer;
};

}  // namespace gs
