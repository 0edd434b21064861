// The stage flow: level choice by level number, the level start after the bubble move, stage
// sequencing, the developer keys and the end of the level.
#include <gtest/gtest.h>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/scenes/scene_handler.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/paint/paintable_texture.h"
#include "platform/render/renderers.h"
#include "platform/services/app_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using C = glam::PaintColorEnum;
// Seconds by which trace times may differ from the expected delay. A frame lasts 1/60 s, about
// 0.0167, so an event that comes even one frame early or late fails.
constexpr double kTraceTime = 1e-3;

// A stored level number, counted from 1, with the index into levelDetails it must lead to.
struct ChoiceCase {
  int levelNo;
  int index;
};

class LevelChoice : public ShowTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoice, IndexWrapsAndOnlyIndexTwoSetsTheHairTexture) {
  // Three levels make the wrap visible and give index 2 a level of its own. The config has to be
  // set before LoadLevel, because the scene is built from it.
  Config().levels = {LevelSpec{{StageSpec{}}}, LevelSpec{{StageSpec{}}}, LevelSpec{{StageSpec{}}}};
  quorvel::DataHelper::SetLevelNo(GetParam().levelNo);
  LoadLevel();
  EXPECT_EQ(ge().CurrentLevelIndex(), GetParam().index);
  // Compares addresses: CurrentLevel must point at the element inside levelDetails, not at an
  // equal copy.
  EXPECT_EQ(ge().CurrentLevel(), &ge().levelDetails[static_cast<std::size_t>(GetParam().index)]);
  auto hairTexture = ge().hairRenderer->material()->mainTexture;
  if (GetParam().index == 2) {
    ASSERT_NE(hairTexture, nullptr);
    EXPECT_EQ(hairTexture->name(), "hairDefault");
  } else {
    EXPECT_EQ(hairTexture, nullptr);
  }
  // The start comment and the closed paint surfaces.
  EXPECT_EQ(Find("startComment").GetComponent<gs::Text>()->text(),
            "Hello from level " + std::to_string(GetParam().index));
  EXPECT_EQ(ge().paintableTextures[0]->group, glam::kPaintGroupClosed);
  // Find returns a reference, so a missing object cannot show up as null; not throwing is the
  // check that the object exists.
  EXPECT_NO_THROW(Find("Table"));
}

// Numbers 1 to 3 map straight to 0 to 2, the rest wrap around the three levels: 4 gives (4 - 1) %
// 3 = 0, and 8 gives (8 - 1) % 3 = 1.
INSTANTIATE_TEST_SUITE_P(LevelNumbers, LevelChoice,
                         ::testing::Values(ChoiceCase{1, 0}, ChoiceCase{2, 1}, ChoiceCase{3, 2},
                                           ChoiceCase{4, 0}, ChoiceCase{6, 2}, ChoiceCase{8, 1}));

TEST_F(ShowTest, AnEmptyLevelListStopsTheControllerWithAnError) {
  Config().levels = {};
  // Loads through the scene handler and waits only for Instance to be set, since the fixture's
  // LoadLevel would wait for the first frame of a controller that stops here.
  quorvel::SceneHandler::LoadLevel(false);
  ASSERT_TRUE(RunUntil([] { return glam::GameEngine::Instance != nullptr; }));
  Frames(5);
  EXPECT_EQ(ge().CurrentLevel(), nullptr);
  EXPECT_TRUE(_log->Contains(gs::LogLevel::Error, "levelDetails is empty"));
  hud().TappedToStart();
  // 60 frames are one second, twice the half second that normally lies between the tap and stage
  // 0, so a stage that did start would be in the trace by now.
  Frames(60);
  EXPECT_TRUE(Events("stage").empty());
}

TEST_F(ShowTest, LevelStartsWhenTheBubbleHasMoved) {
  LoadLevel();
  EXPECT_EQ(LastState(), "Loaded");
  Tap(ScreenOf("tapToStartButton"));  // the button acts on the release
  // Game.Start at the tap.
  EXPECT_EQ(LastState(), "Started");
  EXPECT_FALSE(Find("tapToStartButton").activeSelf());
  EXPECT_TRUE(Find("inLevelUIParent").activeSelf());
  EXPECT_FALSE(hud().LevelPlaying());
  EXPECT_TRUE(Events("stage").empty());
  ASSERT_TRUE(RunUntil([this] { return !Events("stage").empty(); }));
  const double started = TimesOf("state", "state", "Started").at(0);
  // Both times come from the trace, so the half second is measured between the events themselves
  // and not from when RunUntil noticed them.
  EXPECT_NEAR(Events("stage")[0]["t"].get<double>() - started, 0.5, kTraceTime);
  EXPECT_TRUE(hud().LevelPlaying());
  EXPECT_FALSE(Find("commentBig").activeSelf());
  EXPECT_TRUE(Find("commentImageDefault").activeSelf());
  // The comment counter now writes into the small icon, which took the old label's text.
  EXPECT_EQ(Find("commentIconLabel").GetComponent<gs::Text>()->text(),
            Find("commentCountText").GetComponent<gs::Text>()->text());
  // Equal text alone would not show that the counter was redirected, so the pointer itself is
  // compared.
  EXPECT_EQ(hud().commentCountText, Find("commentIconLabel").GetComponent<gs::Text>());
  // Stage 0 started: its bar background is full, the MediumImpact haptic played.
  EXPECT_FLOAT_EQ(hud().stageFillBGList[0]->fillAmount, 1.0f);
  EXPECT_FALSE(TimesOf("haptic", "kind", "MediumImpact").empty());
}

TEST_F(ShowTest, BrushIsLookedUpByTheStagesBrushType) {
  Config().levels = {LevelSpec{
      {StageSpec{glam::StageTypeEnum::PaintFace, {C::Red}, "FaceLine", glam::BrushType::Big}}}};
  LoadLevel();
  StartLevel();
  EXPECT_EQ(&ge().CurrentBrush()->gameObject(), &Find("BigBrush"));
}

TEST_F(ShowTest, ALevelWithoutStagesGoesToTheEndOnStart) {
  // One level with an empty stage list, unlike the empty level list above: the controller has a
  // level to start, but nothing to play in it.
  Config().levels = {LevelSpec{{}}};
  LoadLevel();
  StartLevel();
  EXPECT_TRUE(hud().LevelIsCompleted());
  EXPECT_EQ(LastState(), "Ended");
  EXPECT_FALSE(TimesOf("haptic", "kind", "Success").empty());
}

TEST_F(ShowTest, StagesFollowOneSecondApartAndTheLevelEndsAfterTheLast) {
  Config().blendTime = 0.5f;
  Config().levels = {LevelSpec{{StageSpec{glam::StageTypeEnum::PaintFace, {C::Red}},
                                StageSpec{glam::StageTypeEnum::PaintBody, {C::Blue}, "BodyLine"}}}};
  LoadLevel();
  StartLevel();
  for (int stage = 0; stage < 2; ++stage) {
    ASSERT_TRUE(RunUntil([this] { return !ge().OrderColorList().empty(); }));
    PickAll();
    // Runs the finishing routine directly instead of painting. Coverage is never measured, which
    // is why the fill bar must still read 0 below.
    ge().StartRoutine(ge().PaintFinished(1.0f));
    // OnStage moves on as a stage finishes, so after the last of the two it reads 2, one past the
    // last index.
    ASSERT_TRUE(RunUntil([this, stage] { return ge().OnStage() == stage + 1; }));
    EXPECT_FLOAT_EQ(hud().stageFillList[static_cast<std::size_t>(stage)]->fillAmount, 0.0f)
        << "the bar is filled by the meter, not by PaintFinished";
  }
  auto starts = TimesOf("stage", "phase", "start");
  auto finishes = TimesOf("stage", "phase", "finish");
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_NEAR(starts[1] - finishes[0], 1.0, kTraceTime);
  EXPECT_FALSE(hud().LevelIsCompleted());
  Frame();
  EXPECT_EQ(ge().anim->currentState(), "Win");
  RunTo(Now() + 0.8);
  // The first Win has to have run out here, or seeing Win again below would not prove a second
  // trigger.
  EXPECT_EQ(ge().anim->currentState(), "");
  // With the single frame and the 0.8 s before it, this passes one second since the last stage
  // finished, the same gap as between stages.
  RunTo(Now() + 0.2);
  EXPECT_TRUE(hud().LevelIsCompleted());
  Frame();
  EXPECT_EQ(ge().anim->currentState(), "Win") << "triggered again at the end of the level";
  EXPECT_EQ(LastState(), "Ended");
  // The pair 1, 3 appears once per stage. A 0, the action of a shaken camera, must not appear.
  EXPECT_EQ(Actions(), (std::vector<int>{1, 3, 1, 3}));
  EXPECT_EQ(Events("stage").back()["index"].get<int>(), 1);
}

TEST_F(ShowTest, DeveloperKeysNeedDeveloperMode) {
  LoadLevel();
  StartLevel();
  PressKey('F');
  PressKey('W');
  Frames(200);
  EXPECT_EQ(ge().OnStage(), 0);
  // With the keys enabled, F clears Win at the press, so a Win that is still set shows that the
  // key was ignored.
  EXPECT_TRUE(hud().Win);
}

TEST_F(ShowTest, KeyFAbandonsTheStageAndTheLevelEndsLost) {
  gs::Application::SetDeveloperMode(true);
  Config().blendTime = 0.5f;
  Config().levels = {LevelSpec{{StageSpec{glam::StageTypeEnum::PaintFace, {C::Red}},
                                StageSpec{glam::StageTypeEnum::PaintFace, {C::Blue}}}}};
  LoadLevel();
  StartLevel();
  ASSERT_TRUE(RunUntil([this] { return !ge().OrderColorList().empty(); }));
  PressKey('F');
  const double pressed = Now();
  EXPECT_FALSE(hud().Win);
  EXPECT_EQ(Cam(glam::kCamMain).priority(), glam::kPriorityLive);
  // The extra frame lets the animator take up the trigger set when the blend time of 0.5 s is
  // over.
  RunTo(pressed + 0.5 + 1.0 / 60);
  EXPECT_EQ(ge().anim->currentState(), "Angry");
  RunTo(pressed + 0.5 + 0.5);
  EXPECT_FLOAT_EQ(ge().faceRenderer->GetBlendShapeWeight(1), 100.0f) << "eyes shut";
  // 4 x B later the next stage starts, without filling the bar.
  ASSERT_TRUE(RunUntil([this] { return TimesOf("stage", "phase", "start").size() == 2; }));
  EXPECT_NEAR(TimesOf("stage", "phase", "start")[1] - pressed, 4 * 0.5, kTraceTime);
  EXPECT_EQ(ge().OnStage(), 1);
  EXPECT_FLOAT_EQ(hud().stageFillList[0]->fillAmount, 0.0f);
  // An abandoned stage moves OnStage on without a finish event, so finish events count only stages
  // that were completed.
  EXPECT_TRUE(TimesOf("stage", "phase", "finish").empty());
  // The abandoned stage shook the Main camera: a 0 action.
  EXPECT_EQ(Actions(), std::vector<int>{0});
  EXPECT_FLOAT_EQ(ge().faceRenderer->GetBlendShapeWeight(0), 50.0f) << "sad";
  // W finishes the second stage with grade 3; the level then ends as lost.
  PressKey('W');
  ASSERT_TRUE(RunUntil([this] { return hud().LevelIsCompleted(); }));
  EXPECT_EQ(Events("stage").back()["grade"].get<int>(), 3);
  EXPECT_EQ(Find("endText").GetComponent<gs::Text>()->text(), "YOU LOSE");
  // One abandoned stage decides the level: grade 3 in the second does not bring Win back.
  EXPECT_EQ(quorvel::Game::LevelData().Result(), quorvel::GameResult::Lose);
}

TEST_F(ShowTest, HandImageFollowsTheFingerAndHidesOnRelease) {
  LoadLevel();
  auto& hand = Find("handImage");
  EXPECT_FALSE(hand.activeSelf());
  Hold({100, 200}, 2);
  EXPECT_TRUE(hand.activeSelf());
  auto* rect = hand.GetComponent<gs::RectTransform>();
  EXPECT_NEAR(rect->ScreenCenter().x, 100.0f, 0.01f);
  EXPECT_NEAR(rect->ScreenCenter().y, 200.0f, 0.01f);
  // The release is built by hand because Hold only sends frames with the pointer down.
  gs::InputState up;
  up.pointerReleased = true;
  up.pointer = {100, 200};
  Frame(up);
  EXPECT_FALSE(hand.activeSelf());
}

TEST_F(ShowTest, WithoutTheHandTheImageStaysHidden) {
  Config().isHandOn = false;
  LoadLevel();
  Hold({100, 200}, 3);
  EXPECT_FALSE(Find("handImage").activeSelf());
}

TEST_F(ShowTest, ExpressionsOwnAFreshWeight) {
  LoadLevel();
  auto* face = ge().faceRenderer;
  ge().Blink(2);
  // The first blink shuts the eyes in a quarter of a second and opens them in the next. Blink
  // moves shape 1, GetHappy shape 2 and Surprised shape 4.
  RunTo(Now() + 0.25);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 100.0f);
  RunTo(Now() + 0.25);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 0.0f);
  ge().GetHappy(false);
  RunTo(Now() + 0.5);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(2), 50.0f);
  ge().GetHappy(false);  // starts again from 0
  Frame();
  // The weight stood at 50 before the second call. Carrying on from there would fail, while an
  // even rise from 0 to 50 over half a second gives about 1.7 after one frame.
  EXPECT_LT(face->GetBlendShapeWeight(2), 10.0f);
  ge().Surprised();
  RunTo(Now() + 0.5);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(4), 100.0f);
  // Unlike the happy face, which is left at its weight, surprise falls back to 0 by itself in the
  // second half second.
  RunTo(Now() + 0.5);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(4), 0.0f);
}

TEST_F(ShowTest, EndlessBlinkWaitsASecondBeforeEachBlink) {
  LoadLevel();
  auto* face = ge().faceRenderer;
  // Later times are all taken from t0, so frame rounding does not add up. One round lasts 1.5 s: a
  // second of waiting, 0.25 s shutting and 0.25 s opening, which puts the second blink between 2.5
  // and 3.0.
  const double t0 = Now();
  ge().Blink(-1);
  RunTo(t0 + 1.0);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 0.0f);
  RunTo(t0 + 1.25);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 100.0f);
  RunTo(t0 + 2.5);  // the second blink has not begun yet
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 0.0f);
  RunTo(t0 + 2.75);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 100.0f);
}

TEST_F(ShowTest, ShakeCamWithNoLiveCameraWarnsAtOnce) {
  LoadLevel();
  // Leaves no camera live, so ShakeCam has none to shake.
  ge().FixCameraPriority();
  // No frame runs between this call and the checks, so the action and the haptic must come from
  // the part of the routine that StartRoutine runs at once, before its first wait.
  ge().StartRoutine(ge().ShakeCam());
  EXPECT_EQ(Actions(), std::vector<int>{0});
  EXPECT_EQ(TimesOf("haptic", "kind", "Warning").size(), 1u);
}

}  // namespace
}  // namespace showtest
