// The browser's events as engine input: one pointer for fingers and mouse, a touch counted once,
// CSS positions to drawable pixels, taps within one frame seen as down then up; and the canvas's
// drawing-buffer size for a CSS size and device pixel ratio.
#include "platform/backend/web/web_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/backend/web/canvas_size.h"

namespace gs {
namespace {

// A 360 x 640 CSS canvas drawn at 540 x 960 pixels (a phone at a pixel ratio of 1.5).
class WebInputTest : public ::testing::Test {
 protected:
  void SetUp() override { in.SetCanvas({360.0f, 640.0f}, {540, 960}); }

  void Touch(WebTouchKind kind, long id, float x, float y, double at = 1000.0) {
    WebTouch t{id, {x, y}};
    in.OnTouchTime(at);
    in.OnTouch(kind, std::span<const WebTouch>(&t, 1));
  }
  // What the engine sees of one frame, then the next frame starts.
  InputState Frame() {
    InputState s = in.state();
    in.BeginFrame();
    return s;
  }

  WebInputCollector in;
};

TEST_F(WebInputTest, PositionsAreDrawablePixelsFromTheBottomLeft) {
  Touch(WebTouchKind::Start, 7, 0.0f, 0.0f);
  EXPECT_EQ(in.state().pointer, glm::vec2(0.0f, 960.0f));
  Touch(WebTouchKind::Move, 7, 360.0f, 640.0f);
  EXPECT_EQ(in.state().pointer, glm::vec2(540.0f, 0.0f));
  Touch(WebTouchKind::Move, 7, 120.0f, 160.0f);
  EXPECT_EQ(in.state().pointer, glm::vec2(180.0f, 720.0f));
}

TEST_F(WebInputTest, ATapWithinOneFrameIsSeenAsDownThenUp) {
  Touch(WebTouchKind::Start, 1, 100.0f, 100.0f);
  Touch(WebTouchKind::End, 1, 100.0f, 100.0f);
  InputState first = Frame();
  EXPECT_TRUE(first.pointerPressed);
  EXPECT_TRUE(first.pointerHeld);
  EXPECT_FALSE(first.pointerReleased);
  InputState second = Frame();
  EXPECT_FALSE(second.pointerPressed);
  EXPECT_FALSE(second.pointerHeld);
  EXPECT_TRUE(second.pointerReleased);
  InputState third = Frame();
  EXPECT_FALSE(third.pointerPressed || third.pointerHeld || third.pointerReleased);
}

TEST_F(WebInputTest, ADragHoldsThePointerAndFollowsTheFinger) {
  Touch(WebTouchKind::Start, 3, 10.0f, 10.0f);
  EXPECT_TRUE(Frame().pointerPressed);
  Touch(WebTouchKind::Move, 3, 20.0f, 30.0f);
  InputState held = Frame();
  EXPECT_TRUE(held.pointerHeld);
  EXPECT_FALSE(held.pointerPressed);
  EXPECT_EQ(held.pointer, glm::vec2(30.0f, 915.0f));
  Touch(WebTouchKind::Cancel, 3, 20.0f, 30.0f);
  EXPECT_TRUE(Frame().pointerReleased);
}

// A touch that the browser also reports as mouse events (when it was not stopped), or a mouse
// used while a finger is down, must not press the pointer a second time.
TEST_F(WebInputTest, ATouchIsCountedOnce) {
  Touch(WebTouchKind::Start, 1, 50.0f, 50.0f, 1000.0);
  in.OnMouse(WebMouseKind::Down, {50.0f, 50.0f}, 0, 1001.0);
  InputState down = Frame();
  EXPECT_TRUE(down.pointerPressed);
  Touch(WebTouchKind::End, 1, 50.0f, 50.0f, 1100.0);
  in.OnMouse(WebMouseKind::Up, {50.0f, 50.0f}, 0, 1101.0);
  EXPECT_TRUE(Frame().pointerReleased);
  // The browser's copy of the same tap arrives after the touch has ended.
  in.OnMouse(WebMouseKind::Down, {50.0f, 50.0f}, 0, 1150.0);
  in.OnMouse(WebMouseKind::Up, {50.0f, 50.0f}, 0, 1160.0);
  InputState echo = Frame();
  EXPECT_FALSE(echo.pointerPressed || echo.pointerHeld || echo.pointerReleased);
  // A mouse click well after the last touch is a click of its own.
  double later = 1160.0 + WebInputCollector::kTouchEchoMs + 1.0;
  in.OnMouse(WebMouseKind::Down, {90.0f, 90.0f}, 0, later);
  InputState click = Frame();
  EXPECT_TRUE(click.pointerPressed);
  EXPECT_EQ(click.pointer, glm::vec2(135.0f, 825.0f));
}

TEST_F(WebInputTest, OnlyTheFirstFingerDrivesThePointer) {
  Touch(WebTouchKind::Start, 1, 10.0f, 10.0f);
  Frame();
  Touch(WebTouchKind::Start, 2, 200.0f, 200.0f);
  Touch(WebTouchKind::Move, 2, 210.0f, 210.0f);
  EXPECT_EQ(in.state().pointer, glm::vec2(15.0f, 945.0f));
  Touch(WebTouchKind::End, 2, 210.0f, 210.0f);
  EXPECT_TRUE(Frame().pointerHeld);
  Touch(WebTouchKind::End, 1, 10.0f, 10.0f);
  EXPECT_TRUE(Frame().pointerReleased);
}

TEST_F(WebInputTest, OnlyTheLeftMouseButtonDrivesThePointerAndHoverDoesNotMoveIt) {
  double far = 1e6;
  in.OnMouse(WebMouseKind::Move, {100.0f, 100.0f}, 0, far);
  in.OnMouse(WebMouseKind::Down, {100.0f, 100.0f}, 2, far);
  InputState right = Frame();
  EXPECT_FALSE(right.pointerPressed);
  EXPECT_EQ(right.pointer, glm::vec2(0.0f));
  in.OnMouse(WebMouseKind::Down, {100.0f, 100.0f}, 0, far);
  EXPECT_TRUE(Frame().pointerPressed);
  in.OnMouse(WebMouseKind::Move, {110.0f, 120.0f}, 0, far);
  EXPECT_EQ(in.state().pointer, glm::vec2(165.0f, 780.0f));
  in.OnMouse(WebMouseKind::Up, {110.0f, 120.0f}, 0, far);
  EXPECT_TRUE(Frame().pointerReleased);
}

TEST(WebKeys, DomCodesBecomeEngineKeys) {
  struct Case {
    const char* code;
    int key;
  };
  const Case cases[] = {
      {"KeyF", 'F'},         {"KeyW", 'W'},       {"Digit0", '0'}, {"Digit9", '9'},
      {"Escape", KeyEscape}, {"Space", KeySpace}, {"F1", KeyF1},   {"Keyf", -1},
      {"KeyAB", -1},         {"ShiftLeft", -1},   {"", -1},        {nullptr, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WebInputCollector::KeyFor(c.code), c.key) << (c.code ? c.code : "(null)");
}

TEST(CanvasSize, IsTheCssSizeTimesThePixelRatioAndNeverEmpty) {
  struct Case {
    glm::vec2 css;
    double ratio;
    glm::ivec2 pixels;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{360.0f, 640.0f}, 1.5, {540, 960}},    // a phone in portrait
      {{393.0f, 852.0f}, 3.0, {1179, 2556}},  // a tall phone at 3x
      {{219.4f, 390.0f}, 2.0, {439, 780}},    // the 9:16 column of a landscape phone
      {{360.0f, 640.0f}, 0.0, {360, 640}},    // a ratio the browser did not give
      {{360.0f, 640.0f}, nan, {360, 640}},
      {{0.0f, 0.0f}, 2.0, {1, 1}},  // a canvas not laid out yet
      {{inf, 100.0f}, 1.0, {1, 100}},
      {{1e9f, 1e9f}, 1.0, {16384, 16384}},
  };
  for (const Case& c : cases) {
    glm::ivec2 got = CanvasPixels(c.css, c.ratio);
    EXPECT_EQ(got, c.pixels) << c.css.x << " x " << c.css.y << " at " << c.ratio;
  }
}

}  // namespace
}  // namespace gs
