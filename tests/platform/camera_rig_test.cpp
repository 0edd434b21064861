// The camera rig: which virtual camera is live, the tie rule, blend timing and curve, follow
// damping and noise.
#include "platform/camera/camera_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/trace.h"

namespace gs {
namespace {

using testing::kStep;
using testing::RunFrames;

// A main camera with a brain, and virtual cameras placed along x.
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    Trace::SetListener([this](const nlohmann::ordered_json& line) {
      if (line["event"] == "camera") cameraEvents.push_back(line);
    });
  }
  void TearDown() override {
    Trace::SetListener(nullptr);
    Log::MuteStderr(false);
  }

  // Builds the brain (blend time BLEND) and one camera per entry of PRIORITIES at x = 10 * i.
  void Build(std::vector<int> priorities, float blend = 1.0f) {
    testing::LoadSceneNow(engine, [&, priorities, blend] {
      Object& main = engine.CreateObject("Main Camera");
      main.SetTag("MainCamera");
      main.AddComponent<Camera>();
      brain = &main.AddComponent<CameraBrain>();
      brain->defaultBlendTime = blend;
      for (std::size_t i = 0; i < priorities.size(); ++i) {
        Object& o = engine.CreateObject("vcam" + std::to_string(i));
        o.transform().SetPosition(glm::vec3(10.0f * static_cast<float>(i), 0, 0));
        auto& cam = o.AddComponent<VirtualCamera>();
        cam.SetPriority(priorities[i]);
        cam.traceId = static_cast<int>(i);
        cam.fieldOfView = 40.0f + 10.0f * static_cast<float>(i);
        cams.push_back(&cam);
      }
    });
  }

  float OutputX() const { return brain->transform().position().x; }

  Engine engine;
  CameraBrain* brain = nullptr;
  std::vector<VirtualCamera*> cams;
  std::vector<nlohmann::ordered_json> cameraEvents;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndEachChangeIsTraced) {
  Build({10, 12, 11});
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[1]);
  ASSERT_EQ(cameraEvents.size(), 1u);
  EXPECT_EQ(cameraEvents[0]["live"], 1);
  EXPECT_EQ(cameraEvents[0]["name"], "vcam1");

  cams[2]->SetPriority(13);
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[2]);
  cams[2]->gameObject().SetActive(false);  // a hidden camera is never live
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[1]);
  RunFrames(engine, 5);  // no change, no event
  ASSERT_EQ(cameraEvents.size(), 3u);
  EXPECT_EQ(cameraEvents[1]["live"], 2);
  EXPECT_EQ(cameraEvents[2]["live"], 1);
}

TEST_F(CameraRigTest, TiesGoToTheMostRecentlyRaisedCamera) {
  Build({10, 10, 10});
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[2]) << "enabled last";

  // The stage pattern: everything parked at 9, the main view at 10, the step's camera at 11.
  auto makeLive = [&](std::size_t k) {
    for (auto* c : cams) c->SetPriority(9);
    cams[0]->SetPriority(10);
    cams[k]->SetPriority(11);
  };
  makeLive(1);
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[1]);
  makeLive(0);  // the main camera itself raised to 11
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[0]);

  // Equal priorities: lowering does not count as raising; raising again does.
  for (auto* c : cams) c->SetPriority(10);
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[2]);  // raised from 9 to 10 after camera 1
  cams[1]->SetPriority(5);
  cams[1]->SetPriority(10);
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[1]);
  cams[0]->SetPriority(10);  // same value: not a raise
  RunFrames(engine, 1);
  EXPECT_EQ(brain->LiveCamera(), cams[1]);
}

TEST_F(CameraRigTest, BlendEasesFromThePreviousPoseOverTheBlendTime) {
  Build({11, 10}, 1.0f);
  RunFrames(engine, 1);
  EXPECT_FLOAT_EQ(OutputX(), 0.0f);  // the first live camera is a cut
  EXPECT_FALSE(brain->IsBlending());
  cams[0]->transform().SetRotation(QuatFromEuler(glm::vec3(0, 0, 0)));
  cams[1]->transform().SetRotation(QuatFromEuler(glm::vec3(0, 90, 0)));

  cams[1]->SetPriority(12);
  std::vector<float> xs;
  std::vector<bool> blending;
  for (int i = 0; i <= 61; ++i) {
    RunFrames(engine, 1);
    xs.push_back(OutputX());
    blending.push_back(brain->IsBlending());
  }
  // Frame 0 of the blend shows the old pose; frame 60 (1 s later) the new one.
  EXPECT_FLOAT_EQ(xs[0], 0.0f);
  EXPECT_TRUE(blending[59]);
  EXPECT_FALSE(blending[60]);
  EXPECT_FLOAT_EQ(xs[60], 10.0f);
  // Ease in-out: slow at both ends, half way at half time, symmetric.
  EXPECT_NEAR(xs[30], 5.0f, 1e-4f);
  EXPECT_LT(xs[15], 2.5f);
  EXPECT_NEAR(xs[15] + xs[45], 10.0f, 1e-4f);
  EXPECT_LT(xs[1] - xs[0], xs[31] - xs[30]);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
}

TEST_F(CameraRigTest, BlendCarriesRotationAndFieldOfView) {
  Build({11, 10}, 1.0f);
  cams[1]->transform().SetRotation(QuatFromEuler(glm::vec3(0, 90, 0)));
  RunFrames(engine, 1);
  cams[1]->SetPriority(12);
  RunFrames(engine, 31);  // switch frame + 30 frames = half way
  Camera* camera = brain->gameObject().GetComponent<Camera>();
  EXPECT_NEAR(camera->fieldOfView, 45.0f, 1e-3f);
  EXPECT_NEAR(brain->transform().eulerAngles().y, 45.0f, 1e-2f);  // slerp half way
  RunFrames(engine, 30);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f);
  EXPECT_NEAR(brain->transform().eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(CameraRigTest, ZeroBlendTimeOrCutStyleSwitchesAtOnce) {
  Build({11, 10}, 0.0f);
  RunFrames(engine, 1);
  EXPECT_EQ(brain->DefaultBlendTime(), 0.0f);
  cams[1]->SetPriority(12);
  RunFrames(engine, 1);
  EXPECT_FLOAT_EQ(OutputX(), 10.0f);
  EXPECT_FALSE(brain->IsBlending());

  brain->defaultBlendTime = 2.0f;
  brain->defaultBlendStyle = CameraBlendStyle::Cut;
  EXPECT_EQ(brain->DefaultBlendTime(), 0.0f);
  cams[0]->SetPriority(13);
  RunFrames(engine, 1);
  EXPECT_FLOAT_EQ(OutputX(), 0.0f);
}

TEST_F(CameraRigTest, SwitchDuringABlendStartsFromTheBlendedPose) {
  Build({11, 10, 9}, 1.0f);
  RunFrames(engine, 1);
  cams[1]->SetPriority(12);
  RunFrames(engine, 31);
  float mid = OutputX();
  EXPECT_NEAR(mid, 5.0f, 1e-4f);
  cams[2]->SetPriority(13);  // camera at x = 20
  RunFrames(engine, 1);
  EXPECT_NEAR(OutputX(), mid, 1e-4f);  // no jump
  RunFrames(engine, 60);
  EXPECT_FLOAT_EQ(OutputX(), 20.0f);
}

TEST(CameraBlendWeightTest, EndPointsAndShape) {
  for (auto style : {CameraBlendStyle::EaseInOut, CameraBlendStyle::Linear}) {
    EXPECT_FLOAT_EQ(CameraBlendWeight(style, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CameraBlendWeight(style, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CameraBlendWeight(style, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CameraBlendWeight(style, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(CameraBlendWeight(style, 2.0f), 1.0f);
  }
  EXPECT_LT(CameraBlendWeight(CameraBlendStyle::EaseInOut, 0.1f), 0.1f);
  EXPECT_GT(CameraBlendWeight(CameraBlendStyle::EaseInOut, 0.9f), 0.9f);
  EXPECT_FLOAT_EQ(CameraBlendWeight(CameraBlendStyle::Cut, 0.0f), 1.0f);
}

// Follow damping, driven directly through UpdateState.
class FollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadSceneNow(engine, [&] {
      target = &engine.CreateObject("target");
      Object& o = engine.CreateObject("cam");
      cam = &o.AddComponent<VirtualCamera>();
      cam->follow = target;
      cam->transposer.enabled = true;
      cam->transposer.followOffset = glm::vec3(0, 2, -5);
    });
  }
  // Moves the target by (10, 10, 10) after the camera has settled, then runs T seconds at DT.
  glm::vec3 GapAfter(float t, float dt) {
    target->transform().SetPosition(glm::vec3(0.0f));
    cam->SnapToTarget();
    cam->UpdateState(dt);
    target->transform().SetPosition(glm::vec3(10.0f));
    int frames = static_cast<int>(std::lround(t / dt));
    for (int i = 0; i < frames; ++i) cam->UpdateState(dt);
    return glm::vec3(10.0f) + cam->transposer.followOffset - cam->State().position;
  }
  Engine engine;
  Object* target = nullptr;
  VirtualCamera* cam = nullptr;
};

TEST_F(FollowTest, ZeroDampingIsExact) {
  cam->transposer.xDamping = cam->transposer.yDamping = cam->transposer.zDamping = 0;
  glm::vec3 gap = GapAfter(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(gap, glm::vec3(0.0f));
  EXPECT_EQ(cam->transform().position(), glm::vec3(10, 12, 5));  // the camera object moves too
}

TEST_F(FollowTest, DampingClosesNinetyNinePercentInItsTimeWhateverTheFrameRate) {
  cam->transposer.xDamping = 0.5f;
  cam->transposer.yDamping = 1.0f;
  cam->transposer.zDamping = 0.0f;
  glm::vec3 at60 = GapAfter(0.5f, 1.0f / 60.0f);
  EXPECT_NEAR(at60.x, 0.1f, 1e-3f);  // 1% of 10 after 0.5 s
  EXPECT_NEAR(at60.y, 1.0f, 1e-2f);  // 10% after half of its 1 s
  EXPECT_EQ(at60.z, 0.0f);
  glm::vec3 at20 = GapAfter(0.5f, 1.0f / 20.0f);
  glm::vec3 at240 = GapAfter(0.5f, 1.0f / 240.0f);
  EXPECT_NEAR(at20.x, at60.x, 1e-4f);
  EXPECT_NEAR(at240.y, at60.y, 1e-4f);
  // It keeps converging and never overshoots.
  glm::vec3 later = GapAfter(5.0f, 1.0f / 60.0f);
  EXPECT_GE(later.y, 0.0f);
  EXPECT_LT(later.y, 1e-4f);
}

TEST_F(FollowTest, OffsetInTargetSpaceTurnsWithTheTarget) {
  cam->transposer.xDamping = cam->transposer.yDamping = cam->transposer.zDamping = 0;
  cam->transposer.offsetInTargetSpace = true;
  target->transform().SetRotation(QuatFromEuler(glm::vec3(0, 90, 0)));
  cam->UpdateState(kStep);
  glm::vec3 p = cam->State().position;
  EXPECT_NEAR(p.x, -5.0f, 1e-4f);  // behind a target that faces +x
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

// A follow with limits never leaves its box, whatever the target does, follows only its share
// of the target's offset inside it, and frames the centre at weight 0.
TEST_F(FollowTest, LimitsKeepTheFollowedPointInsideTheirBox) {
  cam->transposer.xDamping = cam->transposer.yDamping = cam->transposer.zDamping = 0;
  FollowLimits& limits = cam->transposer.limits;
  limits.enabled = true;
  limits.centre = glm::vec3(1, 1, 1);
  limits.halfExtents = glm::vec3(0.5f, 0.25f, 0.0f);
  limits.weight = 0.5f;
  struct Case {
    glm::vec3 target, followed;
  };
  const Case cases[] = {
      {{1, 1, 1}, {1, 1, 1}},              // on the centre
      {{1.4f, 1.2f, 1}, {1.2f, 1.1f, 1}},  // inside: half the offset
      {{100, -100, 7}, {1.5f, 0.75f, 1}},  // far away: on the box's faces, flat in z
      {{-3, 1, 1}, {0.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    target->transform().SetPosition(c.target);
    cam->UpdateState(kStep);
    glm::vec3 followed = cam->State().position - cam->transposer.followOffset;
    EXPECT_NEAR(glm::distance(followed, c.followed), 0.0f, 1e-5f)
        << c.target.x << "," << c.target.y << "," << c.target.z;
  }
  limits.weight = 0.0f;
  cam->UpdateState(kStep);
  EXPECT_NEAR(glm::distance(cam->State().position - cam->transposer.followOffset, limits.centre),
              0.0f, 1e-5f);
  // Off again: a plain follow.
  limits.enabled = false;
  cam->UpdateState(kStep);
  EXPECT_EQ(cam->State().position, glm::vec3(-3, 1, 1) + cam->transposer.followOffset);
}

// With damping, a target that jumps out of the box draws the camera only to the box's edge.
TEST_F(FollowTest, DampedFollowWithLimitsSettlesOnTheBoxEdge) {
  cam->transposer.xDamping = cam->transposer.yDamping = cam->transposer.zDamping = 1.0f;
  cam->transposer.limits.enabled = true;
  cam->transposer.limits.halfExtents = glm::vec3(1.0f);
  target->transform().SetPosition(glm::vec3(0.0f));
  cam->UpdateState(kStep);
  target->transform().SetPosition(glm::vec3(50, 0, 0));
  float maxX = -1e9f;
  for (int i = 0; i < 600; ++i) {
    cam->UpdateState(kStep);
    maxX = std::max(maxX, cam->State().position.x);
  }
  EXPECT_LE(maxX, 1.0f + 1e-5f);
  EXPECT_NEAR(cam->State().position.x, 1.0f, 1e-3f);
}

TEST_F(FollowTest, LookAtAimsTheCamera) {
  cam->follow = nullptr;
  cam->lookAt = target;
  cam->transform().SetPosition(glm::vec3(0, 0, -5));
  target->transform().SetPosition(glm::vec3(5, 0, 0));
  cam->UpdateState(kStep);
  glm::vec3 forward = cam->State().rotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(5, 0, 5))), 1.0f, 1e-5f);
}

TEST_F(FollowTest, NoiseGainZeroGivesNoMotionAndAGainGivesSmoothBoundedMotion) {
  cam->follow = nullptr;
  cam->noise.enabled = true;
  cam->noise.profile.positionAmplitude = glm::vec3(0.5f);
  cam->noise.profile.rotationAmplitude = glm::vec3(4.0f);
  cam->noise.profile.frequency = 1.0f;
  cam->noise.frequencyGain = 0.5f;
  cam->transform().SetPosition(glm::vec3(1, 2, 3));
  for (int i = 0; i < 120; ++i) {
    cam->UpdateState(kStep);
    ASSERT_EQ(cam->State().position, glm::vec3(1, 2, 3));
    ASSERT_EQ(cam->State().rotation, cam->transform().rotation());
  }
  cam->noise.amplitudeGain = 0.25f;
  cam->UpdateState(kStep);  // switching the gain on may jump; from here on it must be smooth
  glm::vec3 previous = cam->State().position;
  float maxOffset = 0, maxStep = 0;
  for (int i = 0; i < 600; ++i) {
    cam->UpdateState(kStep);
    glm::vec3 p = cam->State().position;
    maxOffset = std::max(maxOffset, glm::length(p - glm::vec3(1, 2, 3)));
    maxStep = std::max(maxStep, glm::length(p - previous));
    previous = p;
  }
  EXPECT_GT(maxOffset, 0.02f);
  EXPECT_LE(maxOffset, 0.25f * 0.5f * std::sqrt(3.0f) + 1e-4f);
  EXPECT_LT(maxStep, maxOffset * 0.1f) << "smooth, not white noise";
  EXPECT_EQ(cam->transform().position(), glm::vec3(1, 2, 3)) << "noise never moves the object";
  cam->noise.amplitudeGain = 0.0f;
  cam->UpdateState(kStep);
  EXPECT_EQ(cam->State().position, glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace gs
