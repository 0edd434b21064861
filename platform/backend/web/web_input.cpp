// Browser events to engine input.
#include "platform/backend/web/web_input.h"

#include <cstring>
#include <string_view>

namespace gs {

// Feeds browser touch, mouse and key events to one PointerCollector. Touch and mouse positions go
// through ToPixels, which uses the two sizes stored here, so SetCanvas must run before events
// arrive and again when the canvas changes size. Sizes below 1 are raised to 1, so an empty canvas
// cannot make the scale divide by zero.
void WebInputCollector::SetCanvas(glm::vec2 cssSize, glm::ivec2 drawableSize) {
  _cssSize = glm::max(cssSize, glm::vec2(1.0f));
  _drawable = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 WebInputCollector::ToPixels(glm::vec2 css) const {
  // On a 400x800 CSS canvas with 800x1600 pixels, (100, 200) scales to (200, 400) and flips to
  // (200, 1200).
  glm::vec2 scale = glm::vec2(_drawable) / _cssSize;
  glm::vec2 p = css * scale;
  return {p.x, static_cast<float>(_drawable.y) - p.y};
}

int WebInputCollector::KeyFor(const char* code) {
  if (!code) return -1;
  std::string_view c(code);
  // Letters and digits return their ASCII code: "KeyF" gives 70.
  if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z') return c[3];
  if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9') return c[5];
  if (c == "Escape") return KeyEscape;
  if (c == "Space") return KeySpace;
  if (c == "F1") return KeyF1;
  return -1;
}

void WebInputCollector::BeginFrame() {
  _pointer.BeginFrame();
}

void WebInputCollector::OnTouch(WebTouchKind kind, std::span<const WebTouch> changed) {
  for (const WebTouch& t : changed) {
    switch (kind) {
      case WebTouchKind::Start:
        _pointer.FingerDown(t.id, ToPixels(t.css));
        break;
      case WebTouchKind::Move:
        _pointer.FingerMove(t.id, ToPixels(t.css));
        break;
      case WebTouchKind::End:
      case WebTouchKind::Cancel:
        _pointer.FingerUp(t.id, ToPixels(t.css));
        break;
    }
  }
}

void WebInputCollector::OnMouse(WebMouseKind kind, glm::vec2 css, int button, double timestamp) {
  // A mouse event 500 ms after a touch is dropped; one 900 ms after counts, unless a finger is
  // still down.
  bool echo = _pointer.fingerDown() || (timestamp - _lastTouchAt) < kTouchEchoMs;
  switch (kind) {
    case WebMouseKind::Down:
      if (echo || button != 0) return;
      _mouseDown = true;
      _pointer.MouseDown(ToPixels(css));
      return;
    case WebMouseKind::Move:
      if (echo || !_mouseDown) return;
      _pointer.MouseMove(ToPixels(css));
      return;
    case WebMouseKind::Up:
      if (echo || button != 0 || !_mouseDown) return;
      _mouseDown = false;
      _pointer.MouseUp(ToPixels(css));
      return;
  }
}

void WebInputCollector::OnKey(int key) {
  _pointer.Key(key);
}

}  // namespace gs
