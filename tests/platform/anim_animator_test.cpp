// Animation controllers: curves, triggers that play clips, the return to the default state or
// the rest pose, cross-fades, and leaving properties alone between clips.
#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace gs {
namespace {

using testing::RunFrames;

// Samples curves directly, then runs an Animator on a small character that is built anew for each
// test. Time passes through engine frames, taken as 60 a second. A trigger set between frames
// waits for the next update, which enters the state at clip time 0, so tests that need exact poses
// run one frame first and then the clip time. When a clip ends, the animator goes to the default
// state or, if there is none, to the empty state name with the driven properties back at rest.
TEST(AnimationCurveTest, InterpolationsAgreeOnTheKeysAndHoldOutside) {
  for (auto mode :
       {CurveInterpolation::Step, CurveInterpolation::Linear, CurveInterpolation::Smooth}) {
    AnimationCurve<float> c{{{0, 0}, {1, 10}, {2, 4}}, mode};
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 4);
  }
  AnimationCurve<float> step{{{0, 0}, {1, 10}}, CurveInterpolation::Step};
  // The earlier key's value holds until the next key's own time: 0 at 0.99, 10 at 1.
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0);
  AnimationCurve<float> linear{{{0, 0}, {1, 10}}, CurveInterpolation::Linear};
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
  // Smooth: flat at the ends (eases in and out), symmetric between two keys.
  AnimationCurve<float> smooth{{{0, 0}, {1, 10}}, CurveInterpolation::Smooth};
  // A straight line would give exactly 1 here.
  EXPECT_LT(smooth.Evaluate(0.1f), 1.0f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 5.0f);
  AnimationCurve<glm::vec3> v{{{0, glm::vec3(0)}, {2, glm::vec3(2, 4, 6)}},
                              CurveInterpolation::Linear};
  EXPECT_EQ(v.Evaluate(1), glm::vec3(1, 2, 3));
  EXPECT_EQ(AnimationCurve<float>{}.Evaluate(5), 0.0f);
}

// A character: the animator on the root, a "body" child and a "face" mesh with blend shapes.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    testing::LoadSceneNow(engine, [this] {
      Object& root = engine.CreateObject("character");
      body = &engine.CreateObject("body", &root);
      body->transform().SetLocalPosition({0, 1, 0});
      Object& faceObject = engine.CreateObject("face", &root);
      face = &faceObject.AddComponent<SkinnedMeshRenderer>();
      auto mesh = std::make_shared<Mesh>();
      mesh->positions = {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)};
      mesh->indices = {0, 1, 2};
      // Five shapes leave index 3 for the Win clip and index 2 for a value set from outside.
      for (int i = 0; i < 5; ++i)
        mesh->blendShapes.push_back({"shape" + std::to_string(i),
                                     {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0, 0, 1)},
                                     {}});
      face->mesh = mesh;
      animator = &root.AddComponent<Animator>();
      // Without a fade the clip values show in full from the first frame; the cross-fade test sets
      // its own time.
      animator->crossFadeTime = 0;
      AnimationClip win;
      win.Position("body", {{0, {0, 1, 0}}, {0.5f, {0, 2, 0}}, {1, {0, 1, 0}}},
                   CurveInterpolation::Linear)
          .BlendShape("face", 3, {{0, 0}, {0.5f, 100}, {1, 0}}, CurveInterpolation::Linear);
      animator->AddState("Win", win);
      AnimationClip angry;
      angry.Rotation("body", {{0, {0, 0, 0}}, {1, {0, 0, 20}}}, CurveInterpolation::Linear);
      angry.length = 2;  // holds the last pose for a second
      animator->AddState("Angry", angry);
      animator->AddTrigger("Win", "Win");
      animator->AddTrigger("Angry", "Angry");
    });
  }
  void TearDown() override { Log::MuteStderr(false); }
  // Rounds to the nearest frame, so a product just under a whole number does not lose one: 0.25 s
  // is 15 frames.
  void Run(double seconds) { RunFrames(engine, static_cast<int>(seconds * 60 + 0.5)); }
  float BodyY() const { return body->transform().localPosition().y; }

  Engine engine;
  // These point at objects of the engine's scene, are filled in by SetUp and are not owned here.
  Object* body = nullptr;
  SkinnedMeshRenderer* face = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipThenReturnsToRest) {
  RunFrames(engine, 1);
  EXPECT_EQ(animator->currentState(), "");
  animator->SetTrigger("Win");
  EXPECT_TRUE(animator->IsTriggerSet("Win"));
  RunFrames(engine, 1);  // taken in the next update, at clip time 0
  EXPECT_FALSE(animator->IsTriggerSet("Win"));
  EXPECT_EQ(animator->currentState(), "Win");
  Run(0.5);
  EXPECT_NEAR(BodyY(), 2.0f, 1e-4f);
  EXPECT_NEAR(face->GetBlendShapeWeight(3), 100.0f, 1e-3f);
  Run(0.5);
  EXPECT_EQ(animator->currentState(), "");
  EXPECT_NEAR(BodyY(), 1.0f, 1e-4f);
  EXPECT_NEAR(face->GetBlendShapeWeight(3), 0.0f, 1e-3f);
  // At rest the controller writes nothing: others (tweens) may drive the same properties.
  face->SetBlendShapeWeight(3, 42);
  body->transform().SetLocalPosition({5, 5, 5});
  Run(0.5);
  // Compared exactly: one write by the animator in these 30 frames would put the resting value
  // back.
  EXPECT_EQ(face->GetBlendShapeWeight(3), 42.0f);
  EXPECT_EQ(BodyY(), 5.0f);
}

TEST_F(AnimatorTest, ClipsOnlyTouchWhatTheyAnimate) {
  face->SetBlendShapeWeight(2, 50);  // a smile tween's value
  animator->SetTrigger("Win");
  Run(0.3);
  EXPECT_EQ(face->GetBlendShapeWeight(2), 50.0f);
  EXPECT_GT(face->GetBlendShapeWeight(3), 0.0f);
}

TEST_F(AnimatorTest, ATriggerDuringAClipRestartsOrSwitches) {
  animator->SetTrigger("Win");
  Run(0.5);
  animator->SetTrigger("Win");  // again: from the start
  RunFrames(engine, 1);
  EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f);
  Run(0.25);
  // A quarter second into the restarted clip is halfway from 1 to 2. The height is also 1.5 at
  // 0.75 s, so the stateTime check above is what tells a restart from a clip that ran on.
  EXPECT_NEAR(BodyY(), 1.5f, 1e-3f);
  animator->SetTrigger("Angry");
  RunFrames(engine, 1);  // taken at clip time 0
  Run(1.0);
  EXPECT_EQ(animator->currentState(), "Angry");
  EXPECT_NEAR(body->transform().localEulerAngles().z, 20.0f, 1e-2f);
  // Win's position track is not Angry's: it went back to rest at once (no cross-fade here).
  EXPECT_NEAR(BodyY(), 1.0f, 1e-4f);
  Run(1.0);
  EXPECT_EQ(animator->currentState(), "");
  EXPECT_NEAR(body->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, DefaultLoopingStateIsEnteredAndReturnedTo) {
  AnimationClip idle;
  idle.loop = true;
  idle.Position("body", {{0, {0, 1, 0}}, {1, {0, 1.2f, 0}}, {2, {0, 1, 0}}},
                CurveInterpolation::Linear);
  animator->AddState("Idle", idle);
  animator->SetDefaultState("Idle");
  RunFrames(engine, 1);
  EXPECT_EQ(animator->currentState(), "Idle");
  Run(3.0);  // loops: 3 s is 1 s into the second loop
  EXPECT_NEAR(BodyY(), 1.2f, 1e-3f);
  animator->SetTrigger("Win");
  // 66 frames: one takes the trigger, 60 play the 1 s clip, and the rest leave room for the
  // return.
  Run(1.1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, CrossFadeStartsFromThePoseOfTheMoment) {
  animator->crossFadeTime = 0.5f;
  // A height outside the clip's 1 to 2 range, so the first frame shows whether blending starts
  // here or at the clip's own 1.
  body->transform().SetLocalPosition({0, 3, 0});
  animator->SetTrigger("Win");
  RunFrames(engine, 1);
  EXPECT_NEAR(BodyY(), 3.0f, 1e-4f);  // no jump
  EXPECT_TRUE(animator->IsInTransition());
  Run(0.5);
  EXPECT_FALSE(animator->IsInTransition());
  // The fade ends as the clip reaches its middle key, so the height is the clip's 2 with nothing
  // of the 3 left.
  EXPECT_NEAR(BodyY(), 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownTriggersWarnOnceAndClonesCarryTheStates) {
  LogCapture capture;
  animator->SetTrigger("Dance");
  animator->SetTrigger("Dance");
  RunFrames(engine, 2);
  animator->SetTrigger("Dance");
  RunFrames(engine, 1);
  // Three calls, two in one frame and one later, give a single warning.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Dance"));
  EXPECT_EQ(animator->currentState(), "");

  Object& copy = engine.Instantiate(animator->gameObject());
  auto* a = copy.GetComponent<Animator>();
  // The clone's clips must find the child by name under the clone's own root, not the body of the
  // original.
  Object* copyBody = copy.FindChild("body");
  ASSERT_TRUE(a && copyBody);
  a->SetTrigger("Win");
  RunFrames(engine, 1);
  Run(0.5);
  EXPECT_NEAR(copyBody->transform().localPosition().y, 2.0f, 1e-3f);
  EXPECT_NEAR(BodyY(), 1.0f, 1e-4f) << "the original is not driven by the clone";
}

}  // namespace
}  // namespace gs
