// The painting stage through the headless loop: order texts, the timing of right and wrong
// picks, ignored taps, the painter set-up and the graded finish.
#include <gtest/gtest.h>

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/sphere_painter.h"
#include "platform/ui/text.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using glam::PaintColorEnum;
using C = PaintColorEnum;

// Trace times carry four decimals: well under a frame.
constexpr double kTraceTime = 1e-3;

// Starts a level of one stage and returns once the palette is active, so a test may tap a colour
// straight away. Other settings belong in Config() before this call, because the scene reads them
// while it is built.
class PaintingStage : public ShowTest {
 protected:
  void StartWith(std::vector<PaintColorEnum> colors, std::string paintLine = "FaceLine",
                 glam::StageTypeEnum type = glam::StageTypeEnum::PaintFace) {
    StartPaintingStage(std::move(colors), std::move(paintLine), type);
  }
};

// The text is the whole label, prefix included; the colours are joined without a space, in the
// order the stage lists them.
struct OrderCase {
  std::vector<PaintColorEnum> colors;
  std::string text;
};

class OrderText : public PaintingStage, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderText, ShowsThePrefixAndTheColoursJoinedWithCommas) {
  StartWith(GetParam().colors);
  auto& label = Find("orderText");
  EXPECT_EQ(label.GetComponent<gs::Text>()->text(), GetParam().text);
  EXPECT_TRUE(Find("orderTextParent").activeSelf());
  EXPECT_EQ(Cam(glam::kCamPalette).priority(), glam::kPriorityLive);
  auto ui = Events("ui");
  ASSERT_FALSE(ui.empty());
  bool seen = false;
  // The ui trace may hold lines of other widgets, so a match at any position counts; label and
  // trace must agree on the text.
  for (const auto& e : ui)
    seen = seen || (e["widget"] == "orderText" && e["text"] == GetParam().text);
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Forms, OrderText,
                         ::testing::Values(OrderCase{{C::Pink}, "PICK: Pink"},
                                           OrderCase{{C::Red, C::Blue}, "PICK: Red,Blue"},
                                           OrderCase{{C::Red, C::Red}, "PICK: Red,Red"},
                                           OrderCase{{C::Yellow, C::Green, C::Black},
                                                     "PICK: Yellow,Green,Black"}));

TEST_F(PaintingStage, TheToolIsSwitchedOnOneBlendAfterTheStageStarts) {
  // The level is loaded by hand here, since StartWith returns after the palette is active and
  // would run past the half second being measured. The blend time has to be set before LoadLevel
  // builds the scene.
  Config().blendTime = 0.5f;
  Config().levels = {LevelSpec{{StageSpec{glam::StageTypeEnum::PaintFace, {C::Red}}}}};
  LoadLevel();
  hud().TappedToStart();
  ASSERT_TRUE(RunUntil([this] { return !Events("stage").empty(); }));
  const double start = Events("stage")[0]["t"].get<double>();
  EXPECT_EQ(Cam(glam::kCamPalette).priority(), glam::kPriorityLive);
  EXPECT_EQ(Cam(glam::kCamMain).priority(), glam::kPriorityMain);
  EXPECT_FALSE(glam::PaletteManager::Instance->Active);
  ASSERT_TRUE(RunUntil([] { return glam::PaletteManager::Instance->Active; }));
  EXPECT_NEAR(Now() - start, 0.5, 1e-6);
}

// The right pick in seconds after the tap: the brush lands at 0.5, the pick counts at 1.0 and the
// brush turns back, the next tap is accepted at 1.5 and the brush is at rest at 2.0.
TEST_F(PaintingStage, RightPickTimeline) {
  StartWith({C::Red, C::Blue});
  auto& brush = *ge().CurrentBrush();
  const glm::vec3 rest = brush.transform().position();
  const glm::vec3 blue = Find("Blue").transform().position();
  const double t0 = TapColor("Blue");  // any remaining colour is accepted
  EXPECT_TRUE(ge().OnBrushAnimation());

  // One frame short of the landing: at 60 frames a second 0.5 s is 30 frames, so this stops at the
  // 29th and the next RunTo adds the one that lands.
  RunTo(t0 + 0.5 - 1.0 / 60);
  EXPECT_GT(glm::distance(brush.transform().position(), blue), 1e-4f);
  RunTo(t0 + 0.5);
  EXPECT_LT(glm::distance(brush.transform().position(), blue), 1e-4f) << "the brush lands at 0.5 s";
  EXPECT_TRUE(Find("BlueHighlight").activeSelf());

  RunTo(t0 + 1.0 - 1.0 / 60);
  EXPECT_TRUE(Actions().empty());
  RunTo(t0 + 1.0);
  EXPECT_EQ(Actions(), std::vector<int>{1});
  EXPECT_NEAR(Events("action")[0]["t"].get<double>(), t0 + 1.0, kTraceTime);
  EXPECT_FALSE(Find("BlueHighlight").activeSelf());
  EXPECT_EQ(ge().OrderColorList(), std::vector<std::string>{"Red"});
  // The played-out pick sends the brush back to where it rested, over 1 s.
  RunTo(t0 + 1.5 - 2.0 / 60);
  // About 0.47 s into the 1 s way back the brush must have left the colour but not yet arrived, so
  // its distance to rest lies strictly between zero and the full way.
  const float halfway = glm::distance(brush.transform().position(), rest);
  EXPECT_GT(halfway, 1e-4f);
  EXPECT_LT(halfway, glm::distance(blue, rest));

  // A tap just before 1.5 s is ignored; one at 1.5 s is accepted.
  TapColor("Red");
  // The press fell on the last frame before 1.5 s. Had it been accepted, the brush would be
  // standing on Red after these 40 frames, so the rest check at the end also shows that it was
  // ignored.
  Frames(40);
  EXPECT_EQ(Actions(), std::vector<int>{1});
  EXPECT_EQ(ge().OrderColorList(), std::vector<std::string>{"Red"});
  RunTo(t0 + 2.0);
  EXPECT_LT(glm::distance(brush.transform().position(), rest), 1e-4f) << "back at rest at 2 s";
}

TEST_F(PaintingStage, NextTapIsAcceptedFromOneAndAHalfSeconds) {
  StartWith({C::Red, C::Blue});
  const double t0 = TapColor("Red");
  RunTo(t0 + 1.5 - 1.0 / 60);
  EXPECT_TRUE(ge().OnBrushAnimation());
  RunTo(t0 + 1.5);
  EXPECT_FALSE(ge().OnBrushAnimation());
  TapColor("Blue");
  EXPECT_TRUE(ge().OnBrushAnimation());
}

// The wrong pick in seconds after the tap: landing and shake at 0.5, shake over and action 0 at
// 0.75, next tap accepted at 1.0, brush at rest at 1.5. The order keeps both colours.
TEST_F(PaintingStage, WrongPickShakesTheLiveCameraThenWarns) {
  StartWith({C::Red, C::Blue});
  auto& palette = Cam(glam::kCamPalette);
  const glm::vec3 rest = ge().CurrentBrush()->transform().position();
  const double t0 = TapColor("Green");
  RunTo(t0 + 0.5 - 1.0 / 60);
  EXPECT_EQ(palette.noise.amplitudeGain, 0.0f);
  RunTo(t0 + 0.5);
  EXPECT_EQ(palette.noise.amplitudeGain, 0.25f);
  const glm::vec3 green = Find("Green").transform().position();
  EXPECT_LT(glm::distance(ge().CurrentBrush()->transform().position(), green), 1e-4f);
  RunTo(t0 + 0.75 - 1.0 / 60);
  EXPECT_EQ(palette.noise.amplitudeGain, 0.25f);
  EXPECT_TRUE(Actions().empty());
  RunTo(t0 + 0.75);
  EXPECT_EQ(palette.noise.amplitudeGain, 0.0f);
  EXPECT_EQ(Actions(), std::vector<int>{0});
  auto warnings = TimesOf("haptic", "kind", "Warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NEAR(warnings[0], t0 + 0.75, kTraceTime);
  EXPECT_EQ(ge().OrderColorList(), (std::vector<std::string>{"Red", "Blue"}));
  // The next tap is accepted from 1.0 s.
  RunTo(t0 + 1.0 - 1.0 / 60);
  EXPECT_TRUE(ge().OnBrushAnimation());
  RunTo(t0 + 1.0);
  EXPECT_FALSE(ge().OnBrushAnimation());
  // The brush went back towards its rest pose from 0.5 s and is there at 1.5 s.
  EXPECT_GT(glm::distance(ge().CurrentBrush()->transform().position(), rest), 1e-4f);
  RunTo(t0 + 1.5);
  EXPECT_LT(glm::distance(ge().CurrentBrush()->transform().position(), rest), 1e-4f);
}

TEST_F(PaintingStage, ATapDuringAPickIsIgnored) {
  StartWith({C::Red, C::Blue});
  const double t0 = TapColor("Red");
  RunTo(t0 + 0.2);
  TapColor("Blue");
  // Three seconds are long enough to tell dropped from queued: a Blue pick held back until 1.5 s
  // would have counted by 2.5 s.
  RunTo(t0 + 3.0);
  EXPECT_EQ(Actions(), std::vector<int>{1});
  EXPECT_EQ(ge().OrderColorList(), std::vector<std::string>{"Blue"});
  EXPECT_FALSE(Find("BlueHighlight").activeSelf());
}

TEST_F(PaintingStage, AnObjectNamedNoColourIsAWrongPick) {
  StartWith({C::Red});
  TapColor("Glitter");
  // Sixty frames are one second, past the 0.75 s at which a wrong pick reports its 0.
  Frames(60);
  EXPECT_EQ(Actions(), std::vector<int>{0});
}

TEST_F(PaintingStage, ARepeatedColourMustBePickedTwice) {
  StartWith({C::Red, C::Red});
  TapColor("Red");
  ASSERT_TRUE(RunUntil([this] { return !ge().OnBrushAnimation(); }));
  // A pick takes one entry out of the order, not both of the same colour, so one Red is left and
  // the palette stays on.
  EXPECT_EQ(ge().OrderColorList(), std::vector<std::string>{"Red"});
  EXPECT_TRUE(glam::PaletteManager::Instance->Active);
  const double t1 = TapColor("Red");
  RunTo(t1 + 1.0);
  EXPECT_TRUE(ge().OrderColorList().empty());
  // Picking is over: palette off, order text hidden, the Face camera follows the brush.
  EXPECT_FALSE(glam::PaletteManager::Instance->Active);
  EXPECT_FALSE(Find("orderTextParent").activeSelf());
  EXPECT_EQ(Cam(glam::kCamFace).priority(), glam::kPriorityLive);
  EXPECT_EQ(Cam(glam::kCamFace).follow, &ge().CurrentBrush()->gameObject());
  EXPECT_TRUE(ge().CurrentBrush()->Activated());
  auto* painter = ge().painter;
  EXPECT_FLOAT_EQ(painter->opacity, 0.5f);
  EXPECT_EQ(painter->scale, glm::vec3(1, 1, 10));
  EXPECT_EQ(ge().paintableTextures[0]->group, glam::kPaintGroupOpen);
  // Painting starts one blend later.
  EXPECT_EQ(ge().CurrentDotObj(), nullptr);
  RunTo(t1 + 1.0 + ge().CamBlendTime());
  ASSERT_NE(ge().CurrentDotObj(), nullptr);
  EXPECT_TRUE(painter->enabled());
  // The fixture builds this camera with a damping of 0.5 and gives the controller 0.3, so 0.3 here
  // shows that the stage wrote its own value.
  EXPECT_FLOAT_EQ(Cam(glam::kCamFace).transposer.xDamping, 0.3f);
}

struct RadiusCase {
  glam::StageTypeEnum type;
  std::string paintLine;
  float radius;
};

class PainterRadius : public PaintingStage, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(PainterRadius, DependsOnTheStageAndTheTargetsName) {
  StartWith({C::Red}, GetParam().paintLine, GetParam().type);
  PickAll();
  EXPECT_FLOAT_EQ(ge().painter->radius, GetParam().radius);
}

// The name test respects case: FaceLineFull gets the wide radius, FaceLinefull the narrow one. The
// body stage has the wide one although its target's name has no Full in it.
INSTANTIATE_TEST_SUITE_P(
    Targets, PainterRadius,
    ::testing::Values(RadiusCase{glam::StageTypeEnum::PaintFace, "FaceLine", 0.0075f},
                      RadiusCase{glam::StageTypeEnum::PaintFace, "FaceLineFull", 0.025f},
                      RadiusCase{glam::StageTypeEnum::PaintFace, "FaceLinefull", 0.0075f},
                      RadiusCase{glam::StageTypeEnum::PaintBody, "BodyLine", 0.025f}));

struct GradeCase {
  float perc;
  int grade;
  double delay;  // from PaintFinished to StageFinished, without the blend
};

class Grading : public PaintingStage, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(Grading, PaintFinishedGradesAndFinishesTheStage) {
  StartWith({C::Red});
  PickAll();
  const double t0 = Now();
  // The routine is started directly with the coverage of the case, so the grade doesn't depend on
  // which texels a painted stroke would reach.
  ge().StartRoutine(ge().PaintFinished(GetParam().perc));
  ASSERT_TRUE(RunUntil([this] { return !TimesOf("stage", "phase", "finish").empty(); }));
  auto finish = Events("stage").back();
  EXPECT_EQ(finish["grade"].get<int>(), GetParam().grade);
  EXPECT_NEAR(finish["t"].get<double>() - t0, GetParam().delay + ge().CamBlendTime(), kTraceTime);
  EXPECT_EQ(Actions().back(), GetParam().grade);
  EXPECT_EQ(ge().OnStage(), 1);
  EXPECT_EQ(ge().CurrentDotObj(), nullptr);
  EXPECT_FALSE(ge().painter->enabled());
  EXPECT_EQ(ge().paintableTextures[0]->group, glam::kPaintGroupClosed);
  EXPECT_EQ(Cam(glam::kCamMain).priority(), glam::kPriorityLive);
  EXPECT_FLOAT_EQ(Cam(glam::kCamFace).transposer.xDamping, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Coverage, Grading,
                         ::testing::Values(GradeCase{1.0f, 3, 0.0}, GradeCase{0.995f, 3, 1.0},
                                           GradeCase{0.97f, 2, 1.0}, GradeCase{0.92f, 1, 1.0}));

}  // namespace
}  // namespace showtest
