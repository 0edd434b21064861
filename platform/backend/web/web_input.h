// Turns the browser's touch, mouse and key events into one frame's InputState. The first finger
// down and the left mouse button both drive pointer 0. While any finger is on the screen, and
// for the mouse events a browser makes up from a touch that was not stopped, the mouse is not
// listened to, so a touch counts once. Positions come in CSS pixels relative to the canvas and
// leave as drawable pixels with the origin at the bottom-left. A press and release that arrive
// within one frame are spread over two frames, so every tap is seen as down, then up.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/backend/pointer_collector.h"
#include "platform/core/input.h"

namespace gs {

// One changed finger of a touch event, in CSS pixels from the canvas's top-left corner.
struct WebTouch {
  long id = 0;
  glm::vec2 css{0.0f};
};

enum class WebTouchKind { Start, Move, End, Cancel };
enum class WebMouseKind { Down, Move, Up };

class WebInputCollector {
 public:
  // The canvas's size in CSS pixels and in drawable pixels, for turning positions into pixels.
  void SetCanvas(glm::vec2 cssSize, glm::ivec2 drawableSize);
  // Starts a new frame: clears this frame's presses and keys, delivers a held-back release.
  void BeginFrame();
  // CHANGED holds the fingers this event is about (the browser's changedTouches).
  void OnTouch(WebTouchKind kind, std::span<const WebTouch> changed);
  // BUTTON is the DOM button number (0 = left); TIMESTAMP in milliseconds, as the event has it.
  void OnMouse(WebMouseKind kind, glm::vec2 css, int button, double timestamp);
  void OnTouchTime(double timestamp) { _lastTouchAt = timestamp; }
  // KEY is the engine key (see KeyFor); repeats are dropped by the caller.
  void OnKey(int key);
  const InputState& state() const { return _pointer.state(); }
  // Whether pointer 0 is a finger now.
  bool fingerDown() const { return _pointer.fingerDown(); }

  // The engine key for a DOM KeyboardEvent.code ("KeyF", "Digit1", "Escape", "Space", "F1"), or -1.
  static int KeyFor(const char* code);

  // Mouse events this soon after a touch (milliseconds) are the browser's copy of that touch.
  static constexpr double kTouchEchoMs = 800.0;

 private:
  glm::vec2 ToPixels(glm::vec2 css) const;

  PointerCollector _pointer;
  glm::vec2 _cssSize{1.0f};
  glm::ivec2 _drawable{1};
  bool _mouseDown = false;
  double _lastTouchAt = -1e300;
};

}  // namespace gs
