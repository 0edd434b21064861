// The coverage meter on a live paint target: its two endings, the idle timer and the marker.
#include <gtest/gtest.h>

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/object.h"
#include "platform/render/renderers.h"
#include "platform/ui/image.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using C = glam::PaintColorEnum;

class CoverageMeter : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    StartPaintingStage({C::Red});
    PickAll();
    meter = ge().CurrentDotObj()->GetComponent<glam::PercentageCalculator>();
    ASSERT_NE(meter, nullptr);
  }
  float Fill() const { return hud().stageFillList[0]->fillAmount; }
  // The time PaintFinished was handed its ratio, seen as the Success haptic it plays at once
  // (coverage 1 or more) or after its 1 s wait.
  std::vector<double> Finishes() const { return TimesOf("stage", "phase", "finish"); }

  glam::PercentageCalculator* meter = nullptr;
};

TEST_F(CoverageMeter, FollowsTheRatioOnTheBarWhileMeasuring) {
  SetCoverage(0.42f);
  Frames(2);
  EXPECT_FLOAT_EQ(meter->Ratio(), 0.42f);
  EXPECT_FLOAT_EQ(Fill(), 0.42f);
  EXPECT_FALSE(meter->CanFinish());
  auto* marker = ge().CurrentDotObj()->FindChild("marker")->GetComponent<gs::MeshRenderer>();
  EXPECT_EQ(marker->material()->name, "dotWhite");
  const float offset = marker->material()->mainTextureOffset.x;
  Frames(30);
  EXPECT_NEAR(marker->material()->mainTextureOffset.x - offset, 0.5f, 1e-4f);
}

TEST_F(CoverageMeter, EndsAtOnceFrom99Percent) {
  SetCoverage(0.99f);
  Hold(ScreenOf("face"), 3);  // whatever the pointer does
  EXPECT_TRUE(meter->Ended());
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  ASSERT_TRUE(RunUntil([this] { return !Finishes().empty(); }));
  EXPECT_EQ(Events("stage").back()["grade"].get<int>(), 3);
  EXPECT_EQ(ge().CurrentDotObj(), nullptr);
}

TEST_F(CoverageMeter, FromNinetyPercentTwoIdleSecondsEndTheStage) {
  SetCoverage(0.92f);
  Frame();
  Frame();
  EXPECT_TRUE(meter->CanFinish());
  auto* marker = ge().CurrentDotObj()->FindChild("marker")->GetComponent<gs::MeshRenderer>();
  EXPECT_EQ(marker->material()->name, "dotGreen");
  const double armed = Now();
  // Held for 3 s: never ends.
  Hold(ScreenOf("face"), 180);
  EXPECT_FALSE(meter->Ended());
  // A release resets the timer too; from the release 2 s of no touch end it.
  gs::InputState up;
  up.pointerReleased = true;
  Frame(up);
  const double released = Now();
  ASSERT_GT(released, armed + 3.0);
  RunUntil([this] { return meter == nullptr || meter->Ended(); }, 200);
  EXPECT_NEAR(Now() - released, 2.0, 1.5 / 60);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  ASSERT_TRUE(RunUntil([this] { return !Finishes().empty(); }));
  EXPECT_EQ(Events("stage").back()["grade"].get<int>(), 1);
  // 1 s wait (coverage < 1) plus the blend, from the end of the idle time.
  EXPECT_NEAR(Finishes()[0] - released, 2.0 + 1.0 + ge().CamBlendTime(), 2.0 / 60);
}

TEST_F(CoverageMeter, APressInTheIdleTimeStartsItAgain) {
  SetCoverage(0.96f);
  Frames(2);
  Frames(100);  // 1.67 s idle
  Tap({10, 10});
  const double after = Now();
  RunUntil([this] { return meter->Ended(); }, 300);
  EXPECT_NEAR(Now() - after, 2.0, 1.5 / 60);
  ASSERT_TRUE(RunUntil([this] { return !Finishes().empty(); }));
  EXPECT_EQ(Events("stage").back()["grade"].get<int>(), 2);
}

TEST_F(CoverageMeter, OnceArmedItStaysArmedWhenTheRatioDrops) {
  SetCoverage(0.9f);
  Frames(2);
  EXPECT_TRUE(meter->CanFinish());
  SetCoverage(0.5f);
  Frames(2);
  EXPECT_TRUE(meter->CanFinish());
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  RunUntil([this] { return meter->Ended(); }, 200);
  EXPECT_TRUE(meter->Ended());
}

}  // namespace
}  // namespace showtest
