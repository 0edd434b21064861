// Turns SDL events into one frame's InputState. The left mouse button and the first finger both
// drive pointer 0; mouse events SDL synthesises from touches are dropped so a touch counts once.
// Positions are drawable pixels with the origin at the bottom-left. A press and release that
// arrive within one frame are spread over two frames, so every tap is seen as down, then up.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "platform/backend/pointer_collector.h"
#include "platform/core/input.h"

namespace gs {

class SdlInputCollector {
 public:
  // Starts a new frame: clears this frame's presses and keys, delivers a held-back release.
  void BeginFrame();
  // WINDOWSIZE is in SDL's window coordinates, DRAWABLESIZE in pixels.
  void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);
  const InputState& state() const { return _pointer.state(); }

  // The engine key for an SDL key (upper-case letters, digits, Escape, Space, F1), or -1.
  static int KeyFor(SDL_Keycode key);

 private:
  PointerCollector _pointer;
};

}  // namespace gs
