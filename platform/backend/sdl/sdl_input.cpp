// SDL events to engine input.
#include "platform/backend/sdl/sdl_input.h"

namespace gs {

namespace {

glm::vec2 FromWindow(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
  float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
  float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx,
          static_cast<float>(drawable.y) - (static_cast<float>(y) + 0.5f) * sy};
}

glm::vec2 FromTouch(float x, float y, glm::ivec2 drawable) {
  return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

int SdlInputCollector::KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key == SDLK_ESCAPE) return KeyEscape;
  if (key == SDLK_SPACE) return KeySpace;
  if (key == SDLK_F1) return KeyF1;
  return -1;
}

void SdlInputCollector::BeginFrame() {
  _state.pointerPressed = false;
  _state.pointerReleased = false;
  _state.keysPressed.clear();
  if (_releaseDeferred) {
    _releaseDeferred = false;
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void SdlInputCollector::Down(glm::vec2 position) {
  if (_state.pointerHeld) return;  // pointer 0 is already down (another button or finger)
  _state.pointer = position;
  _state.pointerPressed = true;
  _state.pointerHeld = true;
}

void SdlInputCollector::Up(glm::vec2 position) {
  if (!_state.pointerHeld || _releaseDeferred) return;
  _state.pointer = position;
  if (_state.pointerPressed) {
    _releaseDeferred = true;  // pressed this very frame: let the press be seen first
  } else {
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void SdlInputCollector::Handle(const SDL_Event& e, glm::ivec2 window, glm::ivec2 drawable) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      Down(FromWindow(e.button.x, e.button.y, window, drawable));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (_fingerDown) return;
      Up(FromWindow(e.button.x, e.button.y, window, drawable));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown || _releaseDeferred) return;
      _state.pointer = FromWindow(e.motion.x, e.motion.y, window, drawable);
      return;
    case SDL_FINGERDOWN:
      if (_fingerDown || _state.pointerHeld) return;
      _fingerDown = true;
      _finger = e.tfinger.fingerId;
      Down(FromTouch(e.tfinger.x, e.tfinger.y, drawable));
      return;
    case SDL_FINGERMOTION:
      if (!_fingerDown || e.tfinger.fingerId != _finger || _releaseDeferred) return;
      _state.pointer = FromTouch(e.tfinger.x, e.tfinger.y, drawable);
      return;
    case SDL_FINGERUP:
      if (!_fingerDown || e.tfinger.fingerId != _finger) return;
      _fingerDown = false;
      Up(FromTouch(e.tfinger.x, e.tfinger.y, drawable));
      return;
    case SDL_KEYDOWN:
      if (e.key.repeat) return;
      if (int key = KeyFor(e.key.keysym.sym); key >= 0) _state.keysPressed.push_back(key);
      return;
    default:
      return;
  }
}

}  // namespace gs
