// The pointer and keys of one frame, as every windowed backend gathers them from its events: the
// first finger down (or the left mouse button) drives pointer 0, other fingers are ignored while
// it is held, and a press and release that arrive within one frame are spread over two frames,
// so every tap is seen as down, then up. Positions are drawable pixels, origin bottom-left.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/input.h"

namespace gs {

class PointerCollector {
 public:
  // Starts a new frame: clears this frame's presses and keys, delivers a held-back release.
  void BeginFrame();

  // The mouse (its left button) as pointer 0.
  void MouseDown(glm::vec2 position) { Down(position); }
  void MouseMove(glm::vec2 position);
  void MouseUp(glm::vec2 position) { Up(position); }

  // Fingers: only the first one down drives pointer 0, until it lifts.
  void FingerDown(std::int64_t id, glm::vec2 position);
  void FingerMove(std::int64_t id, glm::vec2 position);
  void FingerUp(std::int64_t id, glm::vec2 position);

  // KEY is an engine key (-1 is ignored).
  void Key(int key);

  const InputState& state() const { return _state; }
  // Whether pointer 0 is a finger now.
  bool fingerDown() const { return _fingerDown; }
  // Whether a release that came in the frame of its press waits for the next frame.
  bool releaseDeferred() const { return _releaseDeferred; }

 private:
  void Down(glm::vec2 position);
  void Up(glm::vec2 position);

  InputState _state;
  bool _releaseDeferred = false;
  bool _fingerDown = false;
  std::int64_t _finger = 0;
};

}  // namespace gs
