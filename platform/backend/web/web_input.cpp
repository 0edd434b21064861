// Browser events to engine input.
#include "platform/backend/web/web_input.h"

#include <cstring>
#include <string_view>

namespace gs {

void WebInputCollector::SetCanvas(glm::vec2 cssSize, glm::ivec2 drawableSize) {
  _cssSize = glm::max(cssSize, glm::vec2(1.0f));
  _drawable = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 WebInputCollector::ToPixels(glm::vec2 css) const {
  glm::vec2 scale = glm::vec2(_drawable) / _cssSize;
  glm::vec2 p = css * scale;
  return {p.x, static_cast<float>(_drawable.y) - p.y};
}

int WebInputCollector::KeyFor(const char* code) {
  if (!code) return -1;
  std::string_view c(code);
  if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z') return c[3];
  if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9') return c[5];
  if (c == "Escape") return KeyEscape;
  if (c == "Space") return KeySpace;
  if (c == "F1") return KeyF1;
  return -1;
}

void WebInputCollector::BeginFrame() {
  _state.pointerPressed = false;
  _state.pointerReleased = false;
  _state.keysPressed.clear();
  if (_releaseDeferred) {
    _releaseDeferred = false;
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void WebInputCollector::Down(glm::vec2 position) {
  if (_state.pointerHeld) return;  // pointer 0 is already down (the mouse or another finger)
  _state.pointer = position;
  _state.pointerPressed = true;
  _state.pointerHeld = true;
}

void WebInputCollector::Up(glm::vec2 position) {
  if (!_state.pointerHeld || _releaseDeferred) return;
  _state.pointer = position;
  if (_state.pointerPressed) {
    _releaseDeferred = true;  // pressed this very frame: let the press be seen first
  } else {
    _state.pointerHeld = false;
    _state.pointerReleased = true;
  }
}

void WebInputCollector::OnTouch(WebTouchKind kind, std::span<const WebTouch> changed) {
  for (const WebTouch& t : changed) {
    switch (kind) {
      case WebTouchKind::Start:
        if (_fingerDown || _state.pointerHeld) continue;
        _fingerDown = true;
        _finger = t.id;
        Down(ToPixels(t.css));
        break;
      case WebTouchKind::Move:
        if (!_fingerDown || t.id != _finger || _releaseDeferred) continue;
        _state.pointer = ToPixels(t.css);
        break;
      case WebTouchKind::End:
      case WebTouchKind::Cancel:
        if (!_fingerDown || t.id != _finger) continue;
        _fingerDown = false;
        Up(ToPixels(t.css));
        break;
    }
  }
}

void WebInputCollector::OnMouse(WebMouseKind kind, glm::vec2 css, int button, double timestamp) {
  bool echo = _fingerDown || (timestamp - _lastTouchAt) < kTouchEchoMs;
  switch (kind) {
    case WebMouseKind::Down:
      if (echo || button != 0) return;
      _mouseDown = true;
      Down(ToPixels(css));
      return;
    case WebMouseKind::Move:
      if (echo || _releaseDeferred || !_mouseDown) return;
      _state.pointer = ToPixels(css);
      return;
    case WebMouseKind::Up:
      if (echo || button != 0 || !_mouseDown) return;
      _mouseDown = false;
      Up(ToPixels(css));
      return;
  }
}

void WebInputCollector::OnKey(int key) {
  if (key >= 0) _state.keysPressed.push_back(key);
}

}  // namespace gs
