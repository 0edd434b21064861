// Desktop input: SDL events become one pointer in drawable pixels (origin bottom-left), touches
// are never counted twice, quick taps span two frames, keys map to engine key codes.
#include "platform/backend/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// A 270x480-point window whose drawable is 540x960 pixels (a 2x high-DPI display).
const glm::ivec2 kWindow{270, 480};
const glm::ivec2 kDrawable{540, 960};

// A WHICH of 0 stands for an ordinary mouse; tests pass SDL_TOUCH_MOUSEID to imitate the mouse
// events that SDL makes out of touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as 0..1 fractions of the window with y growing downwards, unlike the
// mouse events' whole points.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e) { input.Handle(e, kWindow, kDrawable); }
  SdlInputCollector input;
};

TEST_F(SdlInputTest, MousePositionsAreDrawablePixelsFromTheBottomLeft) {
  input.BeginFrame();
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
  EXPECT_TRUE(input.state().pointerPressed);
  EXPECT_FLOAT_EQ(input.state().pointer.x, 1.0f);    // centre of the top-left point, doubled
  EXPECT_FLOAT_EQ(input.state().pointer.y, 959.0f);  // the top of the window is y = 960
  input.BeginFrame();
  // The last point of the window: x = (269 + 0.5) * 2 = 539 and y = 960 - (479 + 0.5) * 2 = 1.
  Send(MouseMotion(269, 479));
  EXPECT_FALSE(input.state().pointerPressed);
  EXPECT_TRUE(input.state().pointerHeld);
  EXPECT_FLOAT_EQ(input.state().pointer.x, 539.0f);
  EXPECT_FLOAT_EQ(input.state().pointer.y, 1.0f);
  input.BeginFrame();
  Send(MouseButton(SDL_MOUSEBUTTONUP, 269, 479));
  EXPECT_TRUE(input.state().pointerReleased);
  EXPECT_FALSE(input.state().pointerHeld);
  // The pressed and released flags last one frame, so BeginFrame has to clear them even when no
  // event follows.
  input.BeginFrame();
  EXPECT_FALSE(input.state().pointerReleased);
}

// Game code reads the state once per frame, so a release in the same frame as its press is held
// back. The next BeginFrame delivers it without any further event.
TEST_F(SdlInputTest, ATapWithinOneFrameIsPressedThenReleasedOnTheNextFrame) {
  input.BeginFrame();
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_TRUE(input.state().pointerPressed);
  EXPECT_TRUE(input.state().pointerHeld);
  EXPECT_FALSE(input.state().pointerReleased);
  input.BeginFrame();
  EXPECT_FALSE(input.state().pointerPressed);
  EXPECT_FALSE(input.state().pointerHeld);
  EXPECT_TRUE(input.state().pointerReleased);
  // The tap's point is kept for the delayed release: (100 + 0.5) * 2 = 201 pixels below the top.
  EXPECT_FLOAT_EQ(input.state().pointer.y, 960.0f - 201.0f);
}

TEST_F(SdlInputTest, TouchDrivesPointerZeroAndItsSynthesisedMouseEventsAreDropped) {
  input.BeginFrame();
  // x = 0.25 * 540 = 135 and y = (1 - 0.75) * 960 = 240; fractions get no half-point offset.
  Send(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
  // If these two events were let through, the pointer would move to (21, 939) and the position
  // checks below would fail.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  Send(MouseMotion(10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.state().pointerPressed);
  EXPECT_FLOAT_EQ(input.state().pointer.x, 135.0f);
  EXPECT_FLOAT_EQ(input.state().pointer.y, 240.0f);
  input.BeginFrame();
  Send(Finger(SDL_FINGERDOWN, 0.9f, 0.1f, 8));  // a second finger is not pointer 0
  Send(Finger(SDL_FINGERMOTION, 0.9f, 0.1f, 8));
  // Finger 7 started the touch, so it alone moves the pointer, here to the middle; following
  // finger 8 would give (486, 864).
  Send(Finger(SDL_FINGERMOTION, 0.5f, 0.5f));
  EXPECT_FALSE(input.state().pointerPressed);
  EXPECT_FLOAT_EQ(input.state().pointer.x, 270.0f);
  EXPECT_FLOAT_EQ(input.state().pointer.y, 480.0f);
  input.BeginFrame();
  Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.state().pointerHeld) << "the synthesised release must not end the touch";
  // The press was in an earlier frame, so this release shows at once instead of waiting for the
  // next frame.
  Send(Finger(SDL_FINGERUP, 0.5f, 0.5f));
  EXPECT_TRUE(input.state().pointerReleased);
  EXPECT_FALSE(input.state().pointerHeld);
}

TEST_F(SdlInputTest, OnlyTheLeftButtonCounts) {
  input.BeginFrame();
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.state().pointerPressed);
  EXPECT_FALSE(input.state().pointerHeld);
}

TEST_F(SdlInputTest, KeysMapToEngineCodesOncePerPress) {
  input.BeginFrame();
  for (SDL_Keycode k : {SDLK_f, SDLK_w, SDLK_7, SDLK_ESCAPE, SDLK_SPACE, SDLK_F1, SDLK_LSHIFT})
    Send(Key(k));
  Send(Key(SDLK_f, true));  // auto-repeat is not a new press
  // Codes come in the order of the presses. Letters turn from SDL's lower case to upper case,
  // digits stay as they are, and left Shift, which was sent too, adds no entry.
  EXPECT_EQ(input.state().keysPressed,
            (std::vector<int>{'F', 'W', '7', KeyEscape, KeySpace, KeyF1}));
  // The list holds new presses only, so it empties on the next frame although no key-up was sent.
  input.BeginFrame();
  EXPECT_TRUE(input.state().keysPressed.empty());
}

}  // namespace
}  // namespace gs
