// One frame's pointer and keys from a windowed backend's events.
#include "platform/backend/pointer_collector.h"

namespace gs {

void PointerCollector::BeginFrame() {
  _state.pointerPressed = false;
  _state.pointerReleased = false;
  _state.keysPressed.clear();
  if (_releaseDeferred) {
    _releaseDeferred = false;
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void PointerCollector::Down(glm::vec2 position) {
  if (_state.pointerHeld) return;  // pointer 0 is already down (the mouse or another finger)
  _state.pointer = position;
  _state.pointerPressed = true;
  _state.pointerHeld = true;
}

void PointerCollector::Up(glm::vec2 position) {
  if (!_state.pointerHeld || _releaseDeferred) return;
  _state.pointer = position;
  if (_state.pointerPressed) {
    _releaseDeferred = true;  // pressed this very frame: let the press be seen first
  } else {
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void PointerCollector::MouseMove(glm::vec2 position) {
  if (_fingerDown || _releaseDeferred) return;
  _state.pointer = position;
}

void PointerCollector::FingerDown(std::int64_t id, glm::vec2 position) {
  if (_fingerDown || _state.pointerHeld) return;
  _fingerDown = true;
  _finger = id;
  Down(position);
}

void PointerCollector::FingerMove(std::int64_t id, glm::vec2 position) {
  if (!_fingerDown || id != _finger || _releaseDeferred) return;
  _state.pointer = position;
}

void PointerCollector::FingerUp(std::int64_t id, glm::vec2 position) {
  if (!_fingerDown || id != _finger) return;
  _fingerDown = false;
  Up(position);
}

void PointerCollector::Key(int key) {
  if (key >= 0) _state.keysPressed.push_back(key);
}

}  // namespace gs
