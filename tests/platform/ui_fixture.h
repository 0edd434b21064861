// Shared helpers for interface tests: an engine with a canvas, elements under it, and frames with
// pointer input.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"

namespace gs::testing {

// Gives each test its own engine with a loaded scene that holds one canvas, and turns pointer
// gestures into engine frames. SetUp must have run before elements are made, because they hang
// under the canvas by default. Press, Hold and Release each run one frame, so a gesture is a
// sequence of such calls.
class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(int width = 540, int height = 960)
      : engine(EngineConfig{.seed = 1, .screenWidth = width, .screenHeight = height}) {}

  void SetUp() override {
    Log::MuteStderr(true);
    LoadSceneNow(engine, [this] {
      Object& root = engine.CreateObject("Canvas");
      canvas = &root.AddComponent<Canvas>();
      canvasObject = &root;
    });
    RunFrames(engine, 1);
  }
  void TearDown() override { Log::MuteStderr(false); }

  Object& Element(const std::string& name, const RectLayout& layout, Object* parent = nullptr) {
    // A null parent means the canvas itself.
    Object& o = engine.CreateObject(name, parent ? parent : canvasObject);
    AddRectTransform(o, layout);
    return o;
  }
  Image& ImageElement(const std::string& name, const RectLayout& layout, Object* parent = nullptr) {
    return Element(name, layout, parent).AddComponent<Image>();
  }

  void Frame(InputState input = {}) { engine.Frame(input, kStep); }
  void Pointer(bool pressed, bool held, bool released, glm::vec2 p) {
    InputState in;
    in.pointerPressed = pressed;
    in.pointerHeld = held;
    in.pointerReleased = released;
    in.pointer = p;
    Frame(in);
  }
  // The frame of a press also reports the pointer as held; the frame of a release does not.
  void Press(glm::vec2 p) { Pointer(true, true, false, p); }
  void Hold(glm::vec2 p) { Pointer(false, true, false, p); }
  void Release(glm::vec2 p) { Pointer(false, false, true, p); }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }

  Engine engine;
  Canvas* canvas = nullptr;
  Object* canvasObject = nullptr;
};

// Leaves anchors and pivot at the RectLayout defaults, which put the element's centre at the
// parent's centre plus the given position.
inline RectLayout Centered(glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
  RectLayout l;
  l.sizeDelta = size;
  l.anchoredPosition = position;
  return l;
}

}  // namespace gs::testing
