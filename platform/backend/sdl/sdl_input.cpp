// SDL events to engine input.
#include "platform/backend/sdl/sdl_input.h"

namespace gs {

namespace {

// Scales window coordinates to pixels, aiming at the centre of the clicked point, and flips y to a
// bottom-left origin. With a 540x960 window and a 1080x1920 drawable, (0, 0) becomes (1, 1919). A
// zero window dimension falls back to a scale of 1, avoiding a division by zero.
glm::vec2 FromWindow(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
  float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
  float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx,
          static_cast<float>(drawable.y) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL touch positions are fractions of the window with y pointing down: (0.25, 0.25) on 1080x1920
// becomes (270, 1440).
glm::vec2 FromTouch(float x, float y, glm::ivec2 drawable) {
  return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

// Letters and digits map by offset, as SDL keycodes for them are consecutive ASCII values: SDLK_c
// gives 'C'. The -1 for other keys is dropped by PointerCollector::Key.
int SdlInputCollector::KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key == SDLK_ESCAPE) return KeyEscape;
  if (key == SDLK_SPACE) return KeySpace;
  if (key == SDLK_F1) return KeyF1;
  return -1;
}

void SdlInputCollector::BeginFrame() {
  _pointer.BeginFrame();
}

void SdlInputCollector::Handle(const SDL_Event& e, glm::ivec2 window, glm::ivec2 drawable) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      _pointer.MouseDown(FromWindow(e.button.x, e.button.y, window, drawable));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // PointerCollector::Up does not know who pressed, so without this check a mouse release
      // would end a finger's hold.
      if (_pointer.fingerDown()) return;
      _pointer.MouseUp(FromWindow(e.button.x, e.button.y, window, drawable));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      _pointer.MouseMove(FromWindow(e.motion.x, e.motion.y, window, drawable));
      return;
    case SDL_FINGERDOWN:
      _pointer.FingerDown(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y, drawable));
      return;
    case SDL_FINGERMOTION:
      _pointer.FingerMove(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y, drawable));
      return;
    case SDL_FINGERUP:
      _pointer.FingerUp(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y, drawable));
      return;
    case SDL_KEYDOWN:
      // Ignoring auto-repeat makes a held key count as one press.
      if (e.key.repeat) return;
      _pointer.Key(KeyFor(e.key.keysym.sym));
      return;
    default:
      return;
  }
}

}  // namespace gs
