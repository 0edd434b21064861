// The stream HUD: start values and labels, the stage bar layouts, the counter rules and the end
// screen with its navigation.
#include <gtest/gtest.h>

#include <string>

#include "framework/data_helper.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/services/app_settings.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using C = glam::PaintColorEnum;

// The object must carry a gs::Text, because the component is used without a null check.
std::string TextOf(const ShowTest&, gs::Object& o) {
  return o.GetComponent<gs::Text>()->text();
}

// Reads labels back from the scene by object name, so a test can compare what is shown with the
// value the controller holds.
class Hud : public ShowTest {
 protected:
  std::string Label(const std::string& name) const { return TextOf(*this, Find(name)); }
  // Drops a leading '$' so that donation labels parse like the others: "$1500" gives 1500.
  // std::stoi throws when no number follows, which fails the test.
  int Number(const std::string& name) const {
    std::string s = Label(name);
    if (!s.empty() && s[0] == '$') s = s.substr(1);
    return std::stoi(s);
  }
};

TEST_F(Hud, LabelsShowTheStoredLevelNumber) {
  // Both values are stored before the load because the labels are checked straight after it. The
  // next level's label is the stored number plus one.
  quorvel::DataHelper::SetLevelNo(7);
  gs::StoredSettings::SetInt("Gold", 42);
  LoadLevel();
  EXPECT_EQ(Label("levelText"), "LEVEL 7");
  EXPECT_EQ(Label("inLevelText"), "LEVEL 7");
  EXPECT_EQ(Label("currentLevelText"), "7");
  EXPECT_EQ(Label("nextLevelText"), "8");
  EXPECT_EQ(Label("totalValueText"), "42");
}

// Both bounds are inclusive. The upper one stops one short of the number plus its half: 100 gives
// 100 - 50 = 50 up to 100 + 50 - 1 = 149, and 2 gives 1 to 2. The integer half of 1 is 0, so 1 can
// only stay 1.
struct StartCase {
  int number;
  int low;   // smallest start value
  int high;  // largest start value
};

class StartNumbers : public Hud, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartNumbers, EachCounterStartsWithinHalfOfItsNumber) {
  const auto& c = GetParam();
  // A single draw could land in range by luck, so six loads give a wrong range more chances to
  // show.
  for (int load = 0; load < 6; ++load) {  // each load draws anew
    // All three counters get the same number, so one pair of bounds serves them all.
    Config().levels = {LevelSpec{{StageSpec{}}, {c.number, c.number, c.number}}};
    LoadLevel();
    for (float v : {hud().ViewerCount(), hud().DonateCount(), hud().CommentCount()}) {
      EXPECT_GE(v, c.low);
      EXPECT_LE(v, c.high);
    }
    // The labels show the whole part of a float counter, hence the cast before comparing.
    EXPECT_EQ(Number("viewerCountText"), static_cast<int>(hud().ViewerCount()));
    EXPECT_EQ(Label("donateCountText"),
              '$' + std::to_string(static_cast<int>(hud().DonateCount())));
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, StartNumbers,
                         ::testing::Values(StartCase{0, 0, 0}, StartCase{1, 1, 1},
                                           StartCase{2, 1, 2}, StartCase{100, 50, 149}));

// One x for each visible segment, from left to right. Neighbours are 125 apart and the row is
// centred on 0, so the first stands at -125 * (count - 1) / 2: four segments start at -187.5.
struct LayoutCase {
  int count;
  std::vector<float> xs;  // empty: design-time positions
};

class StageBar : public Hud, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StageBar, LaysTheSegmentsOutCentred) {
  const int count = GetParam().count;
  Config().levels = {LevelSpec{std::vector<StageSpec>(static_cast<std::size_t>(count))}};
  LoadLevel();
  // All six segments are visited whatever the count, so the ones past it are checked to be hidden
  // and still at y = 12.
  for (int i = 0; i < 6; ++i) {
    auto* seg = hud().stageParentList[static_cast<std::size_t>(i)];
    EXPECT_EQ(seg->gameObject().activeSelf(), i < count) << i;
    const glm::vec2 p = seg->anchoredPosition();
    EXPECT_FLOAT_EQ(p.y, 12.0f);
    // Only the y of a hidden segment matters; its x is left unchecked.
    if (i >= count) continue;
    // A full bar of six is not centred: its segments keep the x they were built with, 300, 310 and
    // so on up to 350.
    if (GetParam().xs.empty())
      EXPECT_FLOAT_EQ(p.x, 300.0f + 10.0f * static_cast<float>(i));
    else
      EXPECT_FLOAT_EQ(p.x, GetParam().xs[static_cast<std::size_t>(i)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, StageBar,
                         ::testing::Values(LayoutCase{1, {0}}, LayoutCase{2, {-62.5f, 62.5f}},
                                           LayoutCase{3, {-125, 0, 125}},
                                           LayoutCase{4, {-187.5f, -62.5f, 62.5f, 187.5f}},
                                           LayoutCase{5, {-250, -125, 0, 125, 250}},
                                           LayoutCase{6, {}}));

TEST_F(Hud, TooFewSegmentsIsAnOutOfRangeError) {
  Config().segments = 2;
  LoadLevel();
  // Three stages need a third segment and there are two. The exception has to come before segment
  // 1 is moved, so its x is still the design-time 300 + 10 * 1 = 310.
  EXPECT_THROW(hud().SetStagePositions(3), std::out_of_range);
  EXPECT_TRUE(hud().stageParentList[1]->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hud().stageParentList[1]->anchoredPosition().x, 310.0f) << "none moved";
}

TEST_F(Hud, FillStageWritesTheCurrentSegment) {
  LoadLevel();
  // The first flag picks the image, false for the background and true for the fill. The second
  // means complete and writes 1 whatever the ratio, so 0.3 here gives a background of 1 and leaves
  // the fill at 0.
  hud().FillStage(false, true, 0.3f);
  EXPECT_FLOAT_EQ(hud().stageFillBGList[0]->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(hud().stageFillList[0]->fillAmount, 0.0f);
  hud().FillStage(true, false, 0.42f);
  EXPECT_FLOAT_EQ(hud().stageFillList[0]->fillAmount, 0.42f);
  // Complete wins over the ratio again: the fill becomes 1, not 0.
  hud().FillStage(true, true, 0.0f);
  EXPECT_FLOAT_EQ(hud().stageFillList[0]->fillAmount, 1.0f);
}

TEST_F(Hud, CountersHoldStillBeforeTheStartAndAfterTheEnd) {
  LoadLevel();
  const float viewers = hud().ViewerCount();
  // The level is loaded but not started, so even the highest grade used here must change nothing.
  hud().OnActionDone(3);
  // 120 frames are 2 s, longer than the 1.5 s a grade 3 rise takes, so a late or slow change would
  // be seen too.
  Frames(120);
  EXPECT_EQ(hud().ViewerCount(), viewers);
  EXPECT_FALSE(hud().heartBurstParticle->IsPlaying());
  EXPECT_GT(Find("viewerBadge").transform().localScale().x, 0.99f);
}

// The idle drift would take over the counters once the hold clears; these tests stop it so that
// only the action under test moves them.
TEST_F(Hud, ARightActionRaisesEveryCounterOverItsDuration) {
  LoadLevel();
  StartLevel();
  // An action within a hold moves no counter, so the hold present after the start must clear
  // before the action under test.
  ASSERT_TRUE(RunUntil([this] { return !hud().PlayerMoved(); }));
  hud().CancelInvoke("DefaultUIActions");
  Frames(2);
  const float v1 = hud().ViewerCount(), d1 = hud().DonateCount(), c1 = hud().CommentCount();
  hud().OnActionDone(3);
  EXPECT_TRUE(hud().PlayerMoved());
  EXPECT_TRUE(hud().heartBurstParticle->IsPlaying());
  RunTo(Now() + 0.3);
  EXPECT_FALSE(hud().PlayerMoved()) << "the comment tween (0.3 s) ends the hold";
  // Grade 3 gives three times the amounts and durations of grade 1. For viewers that is 3 * 300 =
  // 900 to 3 * 499 = 1497 over 3 * 0.5 = 1.5 s, and the comment tween lasts 3 * 0.1 = 0.3 s.
  EXPECT_GE(hud().CommentCount() - c1, 15.0f);
  EXPECT_LE(hud().CommentCount() - c1, 27.0f);
  // At 0.3 s the viewer tween is a fifth of the way through. It must have begun, yet still be
  // short of 900, the least it can add in full.
  const float viewersAtHold = hud().ViewerCount() - v1;
  EXPECT_GT(viewersAtHold, 0.0f);
  EXPECT_LT(viewersAtHold, 900.0f) << "the viewer tween runs for 1.5 s, not 0.3 s";
  RunTo(Now() + 1.2);  // 1.5 s viewer and donation tweens
  EXPECT_GE(hud().ViewerCount() - v1, 900.0f);
  EXPECT_LE(hud().ViewerCount() - v1, 1497.0f);
  EXPECT_GE(hud().DonateCount() - d1, 1500.0f);
  EXPECT_LE(hud().DonateCount() - d1, 2247.0f);
  EXPECT_EQ(Number("viewerCountText"), static_cast<int>(hud().ViewerCount()));
}

TEST_F(Hud, ADriftTickAfterTheHoldTakesOverTheViewerTween) {
  LoadLevel();
  StartLevel();
  ASSERT_TRUE(RunUntil([this] { return !hud().PlayerMoved(); }));
  hud().CancelInvoke("DefaultUIActions");
  const float v1 = hud().ViewerCount();
  hud().OnActionDone(3);
  // Within the hold a tick does nothing; after it, the tick kills the 1.5 s rise and starts its
  // own 0.5 s drift of -4.99..+24.95 from where the rise had got to.
  RunTo(Now() + 0.2);
  hud().DefaultUIActions();
  // 0.2 + 0.3 = 0.5 s after the action: past the 0.3 s hold, but only a third of the way through
  // the 1.5 s rise, so there is a running tween to take over.
  RunTo(Now() + 0.3);
  ASSERT_FALSE(hud().PlayerMoved());
  const float atTick = hud().ViewerCount();
  hud().DefaultUIActions();
  // 2 s outlasts both the 0.5 s drift and what was left of the rise, so a rise that had survived
  // would show in the checks below.
  RunTo(Now() + 2.0);
  EXPECT_GE(hud().ViewerCount() - atTick, -4.99f);
  EXPECT_LE(hud().ViewerCount() - atTick, 24.95f);
  EXPECT_LT(hud().ViewerCount() - v1, 900.0f) << "the action's rise was cut short";
}

TEST_F(Hud, ASecondActionWithinTheHoldMovesNoCounterAndPlaysNoHearts) {
  LoadLevel();
  StartLevel();
  ASSERT_TRUE(RunUntil([this] { return !hud().PlayerMoved(); }));
  hud().CancelInvoke("DefaultUIActions");
  Frames(2);
  const float viewers = hud().ViewerCount(), donations = hud().DonateCount();
  hud().OnActionDone(1);  // 300..499 viewers over 0.5 s; the hold ends with its 0.1 s comment tween
  Frame();
  // The first action started the hearts. Stopping them by hand means that, if they play again, the
  // second action did it.
  hud().heartBurstParticle->Stop();
  // Copied by value before the second action, to compare with the scale one frame later.
  const glm::vec3 badge = Find("viewerBadge").transform().localScale();
  // Grade 3 within the hold: unheld, it would add 900..1497 viewers over 1.5 s and play hearts.
  hud().OnActionDone(3);
  Frame();
  EXPECT_FALSE(hud().heartBurstParticle->IsPlaying()) << "no hearts within the hold";
  EXPECT_GT(Find("viewerBadge").transform().localScale().x, badge.x) << "badges still pulse";
  // Longer than the 1.5 s a grade 3 rise would need, so the upper bounds below would catch one
  // that got through the hold.
  RunTo(Now() + 1.6);
  EXPECT_GE(hud().ViewerCount() - viewers, 300.0f);
  EXPECT_LE(hud().ViewerCount() - viewers, 499.0f) << "only the first action moved the viewers";
  EXPECT_LE(hud().DonateCount() - donations, 749.0f);
}

TEST_F(Hud, ViewersNeverFallBelowZero) {
  // Start numbers of 0 put the counters exactly at the floor, where a fall would at once go
  // negative.
  Config().levels = {LevelSpec{{StageSpec{}}, {0, 0, 0}}};
  LoadLevel();
  StartLevel();
  ASSERT_TRUE(RunUntil([this] { return !hud().PlayerMoved(); }));
  const float comments = hud().CommentCount();
  hud().OnActionDone(0);
  // Checked on each frame, since a dip below zero that recovered before the end would escape a
  // single check afterwards.
  for (int i = 0; i < 40; ++i) {
    Frame();
    EXPECT_GE(hud().ViewerCount(), 0.0f);
    EXPECT_GE(Number("viewerCountText"), 0);
  }
  EXPECT_EQ(hud().ViewerCount(), 0.0f);
  EXPECT_GT(hud().CommentCount(), comments) << "comments still rise on a wrong action";
  EXPECT_FALSE(hud().heartBurstParticle->IsPlaying());
}

TEST_F(Hud, TheDriftIntervalIsDrawnOnceInItsRange) {
  LoadLevel();
  StartLevel();
  const float interval = hud().DriftInterval();
  EXPECT_GE(interval, 0.5f);
  EXPECT_LE(interval, 1.0f);
  // The drift tick is scheduled under this name by the start, which is what the CancelInvoke calls
  // in the tests above rely on.
  EXPECT_TRUE(hud().IsInvoking("DefaultUIActions"));
}

TEST_F(Hud, RibbonsAndBackgroundsCycle) {
  LoadLevel();
  // Collects each ribbon found active after each call. Four entries from four calls mean one
  // ribbon at a time, and the final 0 shows the wrap after the last.
  std::vector<int> shown;
  for (int call = 0; call < 4; ++call) {
    hud().ChangeRibbon();
    for (int i = 0; i < 3; ++i)
      if (hud().ribbons[static_cast<std::size_t>(i)]->activeSelf()) shown.push_back(i);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
  hud().ChangeBackground();
  EXPECT_TRUE(hud().backgrounds[0]->activeSelf());
  EXPECT_FALSE(hud().backgrounds[1]->activeSelf());
  hud().ribbons.clear();
  EXPECT_THROW(hud().ChangeRibbon(), std::out_of_range);
}

class EndScreen : public Hud {
 protected:
  // Plays the one-stage level to its end (W finishes the stage).
  double PlayToTheEnd(bool lose) {
    gs::Application::SetDeveloperMode(true);
    Config().blendTime = 0.5f;
    LoadLevel();
    StartLevel();
    if (lose) {
      PressKey('F');
    } else {
      // The win key is pressed only once the stage has its orders, while the losing key is pressed
      // straight after the start.
      RunUntil([this] { return !ge().OrderColorList().empty(); });
      PressKey('W');
    }
    RunUntil([this] { return hud().LevelIsCompleted(); });
    // The moment the level was seen to be complete, which is time zero for the end screen tests:
    // the panel is due at 3 s and the button at 4 s.
    return Now();
  }
};

TEST_F(EndScreen, AWinCountsUpAndShowsNextAtFourSeconds) {
  const double t0 = PlayToTheEnd(false);
  EXPECT_EQ(Label("endText"), "YOU WIN");
  EXPECT_EQ(TimesOf("state", "result", "Win").size(), 1u);
  // The stored level number has already moved on here, before the end panel appears.
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 2);
  // One frame early, to show the panel does not come before its time.
  RunTo(t0 + 3.0 - 1.0 / 60);
  EXPECT_FALSE(Find("endPanel").activeSelf());
  EXPECT_TRUE(Find("inLevelUIParent").activeSelf());
  RunTo(t0 + 3.0);
  EXPECT_TRUE(Find("endPanel").activeSelf());
  EXPECT_FALSE(Find("inLevelUIParent").activeSelf());
  EXPECT_TRUE(Find("confettiesParent").activeSelf());
  EXPECT_FALSE(Find("winButton").activeSelf());
  RunTo(t0 + 4.0);
  EXPECT_TRUE(Find("winButton").activeSelf());
  EXPECT_FALSE(Find("loseButton").activeSelf());
  EXPECT_EQ(Number("subEndCountText"), static_cast<int>(hud().ViewerCount()));
  RunTo(t0 + 5.0);
  EXPECT_EQ(Label("donateEndCountText"),
            "$" + std::to_string(static_cast<int>(hud().DonateCount())));
  // The pulses are over by 5 s.
  EXPECT_NEAR(Find("subBadge").transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Find("donateEndBadge").transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(EndScreen, ALossShowsZerosAndTryAgainWithAShake) {
  const double t0 = PlayToTheEnd(true);
  EXPECT_EQ(Label("endText"), "YOU LOSE");
  EXPECT_EQ(TimesOf("state", "result", "Lose").size(), 1u);
  // A loss leaves the stored number alone, so trying again loads the same level.
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 1);
  RunTo(t0 + 3.0);
  EXPECT_TRUE(Find("endPanel").activeSelf());
  EXPECT_FALSE(Find("confettiesParent").activeSelf());
  EXPECT_EQ(Label("subEndCountText"), "0");
  EXPECT_EQ(Label("donateEndCountText"), "$0");
  EXPECT_EQ(hud().ViewerCount(), 0.0f);
  // Counted here so that the check below sees only the action that comes with the shake.
  const auto actionsBefore = Actions().size();
  RunTo(t0 + 4.0 - 1.0 / 60);
  EXPECT_FALSE(Find("loseButton").activeSelf());
  RunTo(t0 + 4.0);
  EXPECT_TRUE(Find("loseButton").activeSelf());
  EXPECT_FALSE(Find("winButton").activeSelf());
  // The shake of the Main camera (left live by the abandoned stage), then a 0 action.
  EXPECT_EQ(Cam(glam::kCamMain).noise.amplitudeGain, 0.25f);
  // The shake lasts 0.25 s from the button's appearance at 4 s; by now its gain is back to 0 and
  // exactly one action has been added.
  RunTo(t0 + 4.25);
  EXPECT_EQ(Cam(glam::kCamMain).noise.amplitudeGain, 0.0f);
  ASSERT_EQ(Actions().size(), actionsBefore + 1);
  EXPECT_EQ(Actions().back(), 0);
}

TEST_F(EndScreen, TheLevelIsReportedOnce) {
  PlayToTheEnd(false);
  // Neither a repeat nor a contradicting result may add a second Ended event or move the level
  // number past 2.
  hud().LevelCompleted(true);
  hud().LevelCompleted(false);
  ge().StartStage();  // the show's end again
  Frames(10);
  EXPECT_EQ(TimesOf("state", "state", "Ended").size(), 1u);
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 2);
}

TEST_F(EndScreen, TheOutcomeComesFromWinNotFromTheArgument) {
  LoadLevel();
  StartLevel();
  // The field and the argument disagree, so the reported result shows which of them is read.
  hud().Win = false;
  hud().LevelCompleted(true);
  EXPECT_EQ(TimesOf("state", "result", "Lose").size(), 1u);
}

TEST_F(EndScreen, RepeatedNextTapsLoadOneLevel) {
  const double t0 = PlayToTheEnd(false);
  RunTo(t0 + 4.0);
  // Kept only to compare addresses: the object may be destroyed while the new scene loads, so it
  // must not be dereferenced.
  glam::GameEngine* old = &ge();
  glam::CanvasController& oldHud = hud();
  const auto loadsBefore = TimesOf("scene", "what", "loading").size();
  const glm::vec2 next = ScreenOf("winButton");
  Tap(next);
  // These calls go through a reference into the old scene, so they have to come before the second
  // tap, which runs further frames.
  oldHud.NextButtonTapped();
  oldHud.TryAgainButtonTapped();
  EXPECT_TRUE(oldHud.LevelButtonTapped());
  Tap(next);  // the old scene may be gone after this
  ASSERT_TRUE(
      RunUntil([old] { return glam::GameEngine::Instance && glam::GameEngine::Instance != old; }));
  // Gives a second load, had one been queued, time to appear in the events.
  Frames(30);
  EXPECT_EQ(TimesOf("scene", "what", "loading").size(), loadsBefore + 1);
  EXPECT_EQ(Events("scene").back()["name"], "Tutorial2") << "level 2 is the second tutorial";
  EXPECT_EQ(LastState(), "Loaded");
  EXPECT_EQ(Label("levelText"), "LEVEL 2");
}

TEST_F(EndScreen, TryAgainReloadsTheSameLevel) {
  const double t0 = PlayToTheEnd(true);
  RunTo(t0 + 4.0);
  glam::GameEngine* old = &ge();
  Tap(ScreenOf("loseButton"));
  ASSERT_TRUE(
      RunUntil([old] { return glam::GameEngine::Instance && glam::GameEngine::Instance != old; }));
  Frames(2);
  EXPECT_EQ(Label("levelText"), "LEVEL 1");
  EXPECT_EQ(Events("scene").back()["name"], "Tutorial1");
}

}  // namespace
}  // namespace showtest
