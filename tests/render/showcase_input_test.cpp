// The showcase answers the pointer: the hearts button bursts hearts and nods the head, a drag over
// the stage turns the character, the slider sets the camera shake. Headless: no GL needed.
#include <gtest/gtest.h>

#include "content/showcase/showcase.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"

namespace gs {
namespace {

constexpr double kStep = 1.0 / 60.0;

class ShowcaseInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    // The scene registry is static and outlives each test's engine, so the scene is registered
    // only if an earlier test has not done so.
    if (!SceneManager::IsRegistered("showcase")) content::RegisterShowcaseScene();
    engine = std::make_unique<Engine>(EngineConfig{1, 540, 960});
    ASSERT_TRUE(engine->scenes().LoadScene("showcase"));
    // Some idle frames run first, so the tests look up rectangles and states in a scene that is
    // already running.
    Frames(10);
  }
  void TearDown() override { Log::MuteStderr(false); }

  // The same INPUT goes to each of the N frames, so a press passed here would be a new press every
  // frame; the tests here pass none.
  void Frames(int n, InputState input = {}) {
    for (int i = 0; i < n; ++i) engine->Frame(input, kStep);
  }
  // The rectangle is (left, bottom, right, top), hence the x/z and y/w pairs.
  glm::vec2 CentreOf(const char* name) {
    glm::vec4 r;
    Object* o = engine->Find(name);
    EXPECT_TRUE(o && ScreenRectOf(*o, r)) << name;
    return {(r.x + r.z) / 2, (r.y + r.w) / 2};
  }
  // Presses at FROM, moves to TO over STEPS frames, releases there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) {
    // The input fields are pressed, held, released, pointer and keys, in that order.
    engine->Frame({true, true, false, from, {}}, kStep);
    // Starts at 1 because the press frame was already at FROM; the last step reaches TO while
    // still held. The default makes 14 frames in all.
    for (int i = 1; i <= steps; ++i) {
      glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      engine->Frame({false, true, false, p, {}}, kStep);
    }
    engine->Frame({false, false, true, to, {}}, kStep);
  }

  std::unique_ptr<Engine> engine;
};

TEST_F(ShowcaseInputTest, TheHeartsButtonBurstsHeartsAndNodsTheHead) {
  auto* hearts = engine->Find("heartBurst")->GetComponent<ParticleSystem>();
  auto* animator = engine->Find("headPivot")->GetComponent<Animator>();
  EXPECT_EQ(hearts->particleCount(), 0);
  EXPECT_EQ(animator->currentState(), "Idle");
  glm::vec2 button = CentreOf("heartsButton");
  // A press and a release on the same spot in consecutive frames make a click.
  engine->Frame({true, true, false, button, {}}, kStep);
  engine->Frame({false, false, true, button, {}}, kStep);
  Frames(2);
  EXPECT_GT(hearts->particleCount(), 5);
  EXPECT_EQ(animator->currentState(), "Nod");
  // 90 frames are 1.5 s, enough for the nod to end.
  Frames(90);
  EXPECT_EQ(animator->currentState(), "Idle") << "the nod is one shot";
}

TEST_F(ShowcaseInputTest, DraggingOverTheStageTurnsTheCharacterAndItTurnsBack) {
  Object* turntable = engine->Find("turntable");
  Drag({100, 700}, {300, 700});
  float yaw = turntable->transform().localEulerAngles().y;
  // Angles above 180 are brought to the signed range, so 320 becomes -40 and the comparison with
  // -30 works.
  if (yaw > 180) yaw -= 360;
  EXPECT_LT(yaw, -30.0f) << "a drag to the right turns the face to the right";
  // Four seconds without input let the turntable swing back to the front.
  Frames(240);
  yaw = turntable->transform().localEulerAngles().y;
  if (yaw > 180) yaw -= 360;
  EXPECT_NEAR(yaw, 0.0f, 2.0f);
}

TEST_F(ShowcaseInputTest, TheSliderSetsTheCameraShake) {
  auto* wide = engine->Find("WideCam")->GetComponent<VirtualCamera>();
  auto* close = engine->Find("CloseCam")->GetComponent<VirtualCamera>();
  EXPECT_FLOAT_EQ(wide->noise.amplitudeGain, 1.0f);
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(*engine->Find("shakeSlider"), r));
  float y = (r.y + r.w) / 2;
  // From the middle of the slider to its left end, which must give exactly 0.
  Drag({r.x + (r.z - r.x) * 0.5f, y}, {r.x, y});
  EXPECT_FLOAT_EQ(wide->noise.amplitudeGain, 0.0f);
  EXPECT_FLOAT_EQ(close->noise.amplitudeGain, 0.0f);
  // Ends 50 pixels past the right end, so the value must stop at the maximum of 2 instead of
  // growing with the pointer.
  Drag({r.x, y}, {r.z + 50, y});
  EXPECT_FLOAT_EQ(wide->noise.amplitudeGain, 2.0f);
}

}  // namespace
}  // namespace gs
