// Pointer and keyboard input for one frame, filled by a backend (window, script or bot) in step 1
// and read by game code through Input. Pointer positions are screen pixels with the origin at the
// bottom-left corner and y pointing up.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace gs {

// Keys are named by their upper-case letter or digit; a few others have codes of their own.
enum Key : int {
  KeyEscape = 27,
  KeySpace = 32,
  KeyF1 = 256,
};

struct InputState {
  bool pointerPressed = false;   // went down this frame
  bool pointerHeld = false;      // is down this frame (also true on the pressed frame)
  bool pointerReleased = false;  // went up this frame
  glm::vec2 pointer{0.0f};
  std::vector<int> keysPressed;  // went down this frame
};

class Input {
 public:
  // Only button 0 exists: touches and the left mouse button are one pointer.
  static bool GetPointerDown(int button = 0);
  static bool GetPointer(int button = 0);
  static bool GetPointerUp(int button = 0);
  static glm::vec2 PointerPosition();
  static bool GetKeyDown(int key);
  static const InputState& State();
};

// The size of the screen (window drawable or offscreen target) in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace gs
