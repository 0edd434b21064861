// The brush following the finger and the palette's press handling, on the fixture scene.
#include <gtest/gtest.h>

#include <cmath>

#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/physics/raycast.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using C = glam::PaintColorEnum;
using glam::StageTypeEnum;

// Plays pointer input into the fixture scene frame by frame and compares where the brush ends up
// with where a ray through the same camera hits. The brush tests start from one known state: level
// loaded, brush active for face painting and already at its resting place. They name aim points on
// the screen, which PointerFor turns into finger positions and HitUnder into world targets. The
// palette tests tap colours instead and read the resulting list of actions.
class BrushTest : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    LoadLevel();
    brush = Find("SmallBrush").GetComponent<glam::Brush>();
    brush->SetBrushActive(true, StageTypeEnum::PaintFace, 0.0f);
    Frame();  // the 0 s move lands at once
  }
  // The pointer position whose aim point (30 px higher) is SCREEN.
  static glm::vec2 PointerFor(glm::vec2 screen) { return screen - glm::vec2(0, 30); }
  // Casts against one layer alone, so the backdrop can be asked for even where the face lies in
  // front of it. A miss is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  glm::vec3 HitUnder(glm::vec2 screen, int layer) const {
    gs::RaycastHit hit;
    EXPECT_TRUE(gs::Physics::Raycast(gs::Camera::main()->ScreenPointToRay(screen), hit, 1000.0f,
                                     gs::LayerBit(layer)));
    return hit.point;
  }
  glam::Brush* brush = nullptr;
};

TEST_F(BrushTest, RecordsItsRestPoseAndTheTouchOffsetWhenEnabled) {
  EXPECT_EQ(brush->StartPos(), glm::vec3(0.4f, -0.6f, -0.2f));
  EXPECT_FLOAT_EQ(brush->Offset(), 30.0f);
  EXPECT_TRUE(brush->Activated());
  EXPECT_EQ(brush->transform().position(), glm::vec3(0.0f, 0.3f, -0.05f)) << "faceDefaultPos";
}

TEST_F(BrushTest, GlidesAQuarterOfTheWayEachFrameOverTheFace) {
  const glm::vec2 aim = ScreenOf("face") + glm::vec2(20, 10);
  const glm::vec3 target = HitUnder(aim, kFaceLayer);
  const glm::vec3 start = brush->transform().position();
  const float gap = glm::distance(start, target);
  // Each frame leaves 0.75 of the remaining distance, so after 2 frames 0.5625 of the first gap is
  // left and after 6 about 0.178. One held frame per pass keeps n equal to the number of steps
  // taken.
  for (int n = 1; n <= 6; ++n) {
    Hold(PointerFor(aim), 1);
    EXPECT_NEAR(glm::distance(brush->transform().position(), target), gap * std::pow(0.75f, n),
                1e-4f)
        << n;
  }
  // It tilts its tip into the surface: forward turns towards the reversed normal (+Z here).
  EXPECT_GT(glm::dot(brush->transform().forward(), glm::vec3(0, 0, 1)), 0.0f);
}

TEST_F(BrushTest, JumpsOntoTheBackdropKeepingItsTilt) {
  const glm::vec2 faceAim = ScreenOf("face");
  Hold(PointerFor(faceAim), 10);
  const glm::quat tilt = brush->transform().rotation();
  const glm::vec2 offFace = faceAim + glm::vec2(200, 0);
  gs::InputState drag;
  drag.pointerHeld = true;
  drag.pointer = PointerFor(offFace);
  Frame(drag);
  EXPECT_LT(glm::distance(brush->transform().position(), HitUnder(offFace, kBackdropLayer)), 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
  EXPECT_LT(std::abs(std::abs(glm::dot(brush->transform().rotation(), tilt)) - 1.0f), 1e-6f);
}

TEST_F(BrushTest, StaysPutWhenTheRayHitsNothingOrTheFingerIsUp) {
  Find("backdrop").SetActive(false);
  const glm::vec3 before = brush->transform().position();
  Hold({20, 900}, 5);  // over neither face nor backdrop
  EXPECT_EQ(brush->transform().position(), before);
  Hold(PointerFor(ScreenOf("face")), 3);
  const glm::vec3 moved = brush->transform().position();
  gs::InputState up;
  up.pointerReleased = true;
  Frame(up);
  Frames(10);
  EXPECT_EQ(brush->transform().position(), moved);
  EXPECT_TRUE(brush->Activated());
}

TEST_F(BrushTest, DeactivatingReturnsItToRestInOneSecond) {
  Hold(PointerFor(ScreenOf("face")), 20);
  // The return is still complete 1 s later, although 5 s is passed here.
  brush->SetBrushActive(false, StageTypeEnum::PaintBody, 5.0f);
  EXPECT_FALSE(brush->Activated());
  const double t0 = Now();
  Hold(PointerFor(ScreenOf("face")), 1);  // no longer follows
  RunTo(t0 + 1.0);
  EXPECT_LT(glm::distance(brush->transform().position(), brush->StartPos()), 1e-5f);
}

TEST_F(BrushTest, EveryStageButFacePaintingUsesTheBodyRestPoint) {
  for (auto type : {StageTypeEnum::PaintBody, StageTypeEnum::DyeHair, StageTypeEnum::PutLens}) {
    // Moved away first, so a position left by the round before cannot pass the check.
    brush->transform().SetPosition({0, 0, 0});
    brush->SetBrushActive(true, type, 0.0f);
    Frame();
    EXPECT_EQ(brush->transform().position(), brush->bodyDefaultPos);
  }
}

TEST_F(BrushTest, TheHandPointIsWhereTheGripProjects) {
  const glm::vec3 p = brush->GetHandImagePos();
  const glm::vec3 expected =
      gs::Camera::main()->WorldToScreenPoint(brush->handImagePoint->transform().position());
  EXPECT_NEAR(p.x, expected.x, 1e-3f);
  EXPECT_NEAR(p.y, expected.y, 1e-3f);
  EXPECT_GT(p.z, 0.0f);
}

class Palette : public ShowTest {};

TEST_F(Palette, OnlyThePressCountsNotTheHold) {
  StartPaintingStage({C::Red, C::Blue});
  Hold(ScreenOf("Red"), 180);
  // A hold that counted again would add entries during the 180 frames.
  EXPECT_EQ(Actions(), std::vector<int>{1});
}

TEST_F(Palette, PressesWhileSwitchedOffOrOnNothingDoNothing) {
  Config().levels = {LevelSpec{{StageSpec{StageTypeEnum::PaintFace, {C::Red}}}}};
  LoadLevel();
  StartLevel();
  ASSERT_FALSE(glam::PaletteManager::Instance->Active);  // the camera is still blending
  // Tapped before the palette is active, and not kept for later: the list is still empty 90 frames
  // after it has switched on.
  TapColor("Red");
  ASSERT_TRUE(RunUntil([] { return glam::PaletteManager::Instance->Active; }));
  Tap({5, 5});  // misses every colour
  Frames(90);
  EXPECT_TRUE(Actions().empty());
  EXPECT_FALSE(ge().OnBrushAnimation());
}

}  // namespace
}  // namespace showtest
