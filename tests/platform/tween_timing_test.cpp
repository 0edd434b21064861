// When tweens start, advance and complete: the frame-exact contract, delays, loops, relative
// end values, the default ease, auto-kill and the order of callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace gs {
namespace {
using testing::kStep;
using testing::RunUntil;
using testing::TweenTest;

// Fixes the timing contract of tweens to the frame. The tests start tweens between frames, in a
// callback or inside an update through InNextUpdate, step the engine to chosen times and compare
// values and callbacks. The place of creation matters: made in an update or a callback, a tween
// gets its first advance at elapsed 0 in that same frame, while one made between two frames first
// advances a step later. The expected update counts rest on that difference.
TEST_F(TweenTest, ATweenMadeInAnUpdateCompletesExactlyItsDurationLater) {
  struct Case {
    float duration;
    int frames;  // frames after the one it was made in
  };
  for (Case c :
       {Case{0.5f, 30}, Case{0.55f, 33}, Case{1.0f / 60, 1}, Case{0.0f, 0}, Case{2.0f, 120}}) {
    SCOPED_TRACE(c.duration);
    float value = 0;
    double madeAt = -1, completedAt = -1;
    long long madeFrame = 0, completedFrame = 0;
    std::vector<float> seen;
    // InNextUpdate also runs the frame, so madeAt is set once this call returns and RunUntil below
    // can use it.
    InNextUpdate([&] {
      madeAt = engine.time();
      madeFrame = engine.frameCount();
      Tween::To(&value, 10.0f, c.duration)
          .SetEase(Ease::Linear)
          .OnUpdate([&] { seen.push_back(value); })
          .OnComplete([&] {
            completedAt = engine.time();
            completedFrame = engine.frameCount();
          });
    });
    RunUntil(engine, madeAt + c.duration + 0.5);
    EXPECT_EQ(completedFrame - madeFrame, c.frames);
    EXPECT_NEAR(completedAt - madeAt, c.duration, 1e-6);
    EXPECT_EQ(value, 10.0f) << "exactly the end value";
    // The frame of creation counts too, which gives 31 updates for 0.5 s and a single one for a
    // zero-length tween.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.frames + 1)) << "one update per frame";
    EXPECT_EQ(seen.front(), c.frames == 0 ? 10.0f : 0.0f) << "the frame it was made: the start";
    if (c.frames > 1) {
      EXPECT_LT(seen[seen.size() - 2], 10.0f);
      EXPECT_NEAR(seen[1], 10.0f / static_cast<float>(c.frames), 1e-4f);
    }
  }
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstAdvanceNotWhenMade) {
  float value = 5;
  Tween::To(&value, 1.0f, 1.0f).SetRelative();
  // The end is the start plus 1, so reading the start after this line gives 11; reading it at
  // creation would give 6.
  value = 10;  // changed after the tween was made, before its first advance
  RunUntil(engine, 3.0);
  EXPECT_EQ(value, 11.0f);

  float held = 0;
  std::vector<float> got;
  // The setter only records and never writes held, so the first recorded value shows what the
  // getter returned once the delay was over.
  Tween::To([&] { return held; }, [&](float v) { got.push_back(v); }, 4.0f, 0.5f).SetDelay(1.0f);
  RunUntil(engine, engine.time() + 0.5);
  held = 2;  // still inside the delay: this is the start value
  RunUntil(engine, engine.time() + 2.0);
  ASSERT_FALSE(got.empty());
  EXPECT_NEAR(got.front(), 2.0f, 1e-3f);
  EXPECT_EQ(got.back(), 4.0f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheEnd) {
  float value = 0;
  int updates = 0;
  const double t0 = engine.time();
  Tween tw = Tween::To(&value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] {
    ++updates;
  });
  // One step before the delay is over. Elapsed time is counted from the end of the delay and so is
  // still negative.
  RunUntil(engine, t0 + 0.5 - kStep);
  EXPECT_EQ(updates, 0) << "no updates while the delay runs";
  EXPECT_LT(tw.Elapsed(), 0);
  // 1.0 s less the delay leaves half of the duration, hence 5 of 10.
  RunUntil(engine, t0 + 1.0);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  RunUntil(engine, t0 + 1.5 - kStep);
  EXPECT_TRUE(tw.IsPlaying());
  RunUntil(engine, t0 + 1.5);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountOrRunForever) {
  struct Probe {
    double at;  // seconds after the tween was made
    float value;
  };
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<Probe> probes;
    double completesAt;  // < 0: never
    float endValue;
  };
  // A yoyo turns round on every other pass: at 1.25 s it is a quarter into the way back, so 10 has
  // fallen to 7.5. An even number of passes ends at the start value, an odd one at the end value.
  // Both -1 and -2 run endlessly, and 0 counts as one pass.
  const std::vector<Case> cases = {
      {"restart x3", 3, LoopType::Restart, {{0.5, 5}, {1.25, 2.5}, {2.75, 7.5}}, 3.0, 10},
      {"yoyo x2", 2, LoopType::Yoyo, {{0.5, 5}, {1.25, 7.5}, {1.75, 2.5}}, 2.0, 0},
      {"yoyo x3", 3, LoopType::Yoyo, {{1.25, 7.5}, {2.25, 2.5}}, 3.0, 10},
      {"yoyo endless", -1, LoopType::Yoyo, {{5.25, 7.5}, {6.25, 2.5}}, -1, 0},
      {"restart endless", -2, LoopType::Restart, {{7.25, 2.5}}, -1, 0},
      {"zero loops is one pass", 0, LoopType::Yoyo, {{0.5, 5}}, 1.0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0;
    double completedAt = -1;
    const double t0 = engine.time();
    Tween tw = Tween::To(&value, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    tw.OnComplete([&] { completedAt = engine.time() - t0; });
    for (const Probe& p : c.probes) {
      RunUntil(engine, t0 + p.at);
      EXPECT_NEAR(value, p.value, 1e-3f) << "at " << p.at;
    }
    RunUntil(engine, t0 + 10.0);
    if (c.completesAt < 0) {
      EXPECT_LT(completedAt, 0);
      EXPECT_TRUE(tw.IsPlaying());
      // An endless tween would go on writing to value after this round of the loop has ended its
      // life.
      tw.Kill();
    } else {
      EXPECT_NEAR(completedAt, c.completesAt, 1e-6);
      EXPECT_EQ(value, c.endValue);
    }
  }
}

TEST_F(TweenTest, ADelayedYoyoThatRearmsItselfRepeatsAtAFixedPeriod) {
  // A blink: up and back down in 0.25 s each after a 1 s pause, made again on completion.
  const double t0 = engine.time();
  std::vector<double> blinks;
  auto weight = std::make_shared<int>(0);
  // The function arms itself again through a reference to blink, and each callback owns a share of
  // weight, because they run long after this call has returned. One round takes 1 + 2 x 0.25 = 1.5
  // s.
  std::function<void()> blink = [&, weight] {
    Tween::To([weight] { return *weight; }, [weight](int v) { *weight = v; }, 100, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .SetDelay(1.0f)
        .OnComplete([&] {
          blinks.push_back(engine.time() - t0);
          blink();
        });
  };
  blink();
  int highest = 0;
  // 4.6 s holds the completions at 1.5, 3.0 and 4.5 s. Starting each round a frame late would add
  // 1/60 s every time and miss the tolerance.
  while (engine.time() < t0 + 4.6) {
    engine.Frame({}, kStep);
    highest = std::max(highest, *weight);
  }
  ASSERT_EQ(blinks.size(), 3u);
  for (std::size_t k = 0; k < blinks.size(); ++k)
    EXPECT_NEAR(blinks[k], 1.5 * static_cast<double>(k + 1), 1e-6);
  EXPECT_EQ(highest, 100);
  EXPECT_EQ(*weight, 0) << "each blink ends back at 0";
  // The fourth round is already armed and refers to blink and blinks, so it must end before they
  // do.
  Tween::KillAll();
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  float value = 0;
  const double t0 = engine.time();
  // At 0.25 s InQuad gives 0.0625. At 1.75 s the same curve run backwards gives that again,
  // whereas easing in afresh from 1 to 0 would give 1 - 0.5625 = 0.4375.
  Tween::To(&value, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  RunUntil(engine, t0 + 0.25);
  float forward = value;
  RunUntil(engine, t0 + 1.75);
  EXPECT_NEAR(value, forward, 1e-4f) << "0.25 s before the end mirrors 0.25 s after the start";
  EXPECT_NEAR(forward, 0.0625f, 1e-4f);
}

TEST_F(TweenTest, RelativeAddsTheEndValueToTheStart) {
  float f = 2;
  int i = 7;
  Tween::To(&f, -3.0f, 0.5f).SetRelative();
  Tween::To([&] { return i; }, [&](int v) { i = v; }, 5, 0.5f).SetRelative();
  object->transform().SetLocalScale(glm::vec3(2, 3, 4));
  // ScaleBy is relative by itself and adds 0.5 to each axis rather than multiplying, so 2, 3, 4
  // become 2.5, 3.5, 4.5.
  Tween::ScaleBy(object->transform(), 0.5f, 0.5f);
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(f, -1.0f);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(2.5f, 3.5f, 4.5f));
}

TEST_F(TweenTest, TheServiceDefaultEaseAppliesToTweensMadeWithoutOne) {
  float a = 0, b = 0, c = 0;
  const double t0 = engine.time();
  Tween::To(&a, 1.0f, 1.0f);  // OutQuad by default
  // Changing the default leaves the first tween alone, as it was made before; its 0.75 at half
  // time is still OutQuad.
  tweens().SetDefaultEase(Ease::Linear);
  Tween::To(&b, 1.0f, 1.0f);
  Tween::To(&c, 1.0f, 1.0f).SetEase(Ease::InQuad);
  RunUntil(engine, t0 + 0.5);
  EXPECT_NEAR(a, 0.75f, 1e-4f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_NEAR(c, 0.25f, 1e-4f);
  EXPECT_EQ(tweens().defaultEase(), Ease::Linear);
}

TEST_F(TweenTest, AutoKillOffKeepsTheFinishedTweenUntilItIsKilled) {
  float value = 0;
  std::vector<std::string> calls;
  Tween kept = Tween::To(&value, 1.0f, 0.5f)
                   .SetAutoKill(false)
                   .OnComplete([&] { calls.push_back("complete"); })
                   .OnKill([&] { calls.push_back("kill"); });
  // Writes the same float but with auto-kill left on, so only kept is still counted after both
  // have finished.
  Tween dropped = Tween::To(&value, 1.0f, 0.5f);
  RunUntil(engine, engine.time() + 1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_FALSE(kept.IsPlaying());
  EXPECT_FALSE(dropped.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 1);
  value = 0.25f;
  RunUntil(engine, engine.time() + 0.5);
  EXPECT_EQ(value, 0.25f) << "a finished tween writes nothing more";
  kept.Kill(true);  // already complete: no second completion
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksRunUpdateThenCompleteThenKill) {
  std::vector<std::string> calls;
  float value = 0;
  const double t0 = engine.time();
  Tween::To(&value, 1.0f, 0.5f)
      .OnUpdate([&] { calls.push_back("update"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  RunUntil(engine, t0 + 2);
  // The same 0.5 s gives 31 updates in the first test, where the tween is made inside an update
  // and also advances at elapsed 0.
  ASSERT_EQ(calls.size(), 32u) << "30 updates (frames t0+1/60 .. t0+0.5), complete, kill";
  for (int k = 0; k < 30; ++k) EXPECT_EQ(calls[static_cast<std::size_t>(k)], "update");
  EXPECT_EQ(calls[30], "complete");
  EXPECT_EQ(calls[31], "kill");
}

TEST_F(TweenTest, ATweenMadeInACallbackAdvancesInTheSameStep) {
  // A chain of two 0.5 s moves: the second starts where the first ended, in the same frame.
  Transform& tr = object->transform();
  double secondDoneAt = -1;
  float startSeenBySecond = -1;
  const double t0 = engine.time();
  Tween::MoveX(tr, 4.0f, 0.5f).OnComplete([&] {
    // Made inside the completion at 0.5 s and advanced at once, so the chain ends at 1.0 s without
    // losing a frame at the joint.
    Tween::MoveX(tr, 8.0f, 0.5f)
        .OnUpdate([&] {
          if (startSeenBySecond < 0) startSeenBySecond = tr.position().x;
        })
        .OnComplete([&] { secondDoneAt = engine.time(); });
  });
  RunUntil(engine, t0 + 2);
  EXPECT_EQ(startSeenBySecond, 4.0f) << "first advance at elapsed 0, in the completion frame";
  EXPECT_NEAR(secondDoneAt - t0, 1.0, 1e-6);
  EXPECT_EQ(tr.position().x, 8.0f);

  // A zero-length tween made inside a callback completes in that same frame.
  long long madeFrame = -1, doneFrame = -2;
  // The two frame numbers start out different, so the comparison fails if neither callback runs.
  // ScaleBy with 0 only serves as a 0.1 s timer.
  Tween::ScaleBy(tr, 0.0f, 0.1f).OnComplete([&] {
    madeFrame = engine.frameCount();
    Tween::Scale(tr, 3.0f, 0.0f).OnComplete([&] { doneFrame = engine.frameCount(); });
  });
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(doneFrame, madeFrame);
  EXPECT_EQ(tr.localScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, ARelativeZeroScaleTweenIsATimerThatChangesNothing) {
  Transform& tr = object->transform();
  tr.SetLocalScale(glm::vec3(1.5f, 2.0f, 0.5f));
  double doneAt = -1;
  const double t0 = engine.time();
  Tween::ScaleBy(tr, 0.0f, 0.5f)
      .OnUpdate([&] { EXPECT_EQ(tr.localScale(), glm::vec3(1.5f, 2.0f, 0.5f)); })
      .OnComplete([&] { doneAt = engine.time(); });
  RunUntil(engine, t0 + 1);
  EXPECT_NEAR(doneAt - t0, 0.5, 1e-6);
}

TEST_F(TweenTest, LaterMadeTweensAreAppliedLastInAFrame) {
  Transform& tr = object->transform();
  const double t0 = engine.time();
  glm::vec3 earlierWrote(0), laterWrote(0);
  Tween earlier =
      Tween::Move(tr, glm::vec3(10, 0, 0), 1.0f).OnUpdate([&] { earlierWrote = tr.position(); });
  Tween later =
      Tween::Move(tr, glm::vec3(0, 10, 0), 0.5f).OnUpdate([&] { laterWrote = tr.position(); });
  // Both tweens write the position in each of these frames, so what remains must be the write of
  // the one made later.
  while (later.IsActive()) {
    engine.Frame({}, kStep);
    EXPECT_EQ(tr.position(), laterWrote) << "at " << engine.time() - t0;
    EXPECT_NE(earlierWrote, laterWrote);
  }
  RunUntil(engine, t0 + 1.0);
  EXPECT_EQ(tr.position(), glm::vec3(10, 0, 0)) << "then the earlier one goes on alone";
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesItWhereItStood) {
  float value = 0;
  const double t0 = engine.time();
  Tween tw = Tween::To(&value, 10.0f, 1.0f).SetEase(Ease::Linear);
  RunUntil(engine, t0 + 0.5);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  RunUntil(engine, t0 + 1.5);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  tw.Play();
  // 0.5 s ran before the pause and 0.25 s after it; the second spent paused does not count.
  RunUntil(engine, t0 + 1.75);
  EXPECT_NEAR(value, 7.5f, 1e-4f);
  RunUntil(engine, t0 + 2.0);
  EXPECT_TRUE(tw.IsComplete());
}

TEST_F(TweenTest, ValueTweensOfEveryKindEndExactly) {
  int count = 0;
  std::vector<int> counts;
  glm::vec4 colour(1, 0, 0, 1);
  glm::vec3 v(0);
  // glm's constructor takes w first, so this is the identity rotation and the tween turns a full
  // 90 degrees from it.
  glm::quat q(1, 0, 0, 0);
  float fixed = -1;
  // 0.1 s is six frames, and a linear run to 6 moves by one whole number in each. The default ease
  // would move unevenly and skip some.
  Tween::To([&] { return count; }, [&](int c) { counts.push_back(count = c); }, 6, 0.1f)
      .SetEase(Ease::Linear);
  Tween::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0, 0, 1, 0.5f),
            0.5f);
  Tween::To([&] { return v; }, [&](const glm::vec3& x) { v = x; }, glm::vec3(1, 2, 3), 0.5f);
  Tween::To([&] { return q; }, [&](glm::quat x) { q = x; },
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0.5f);
  // Value is given its start as an argument, so there is no getter and the -1 in fixed is never
  // used as a start.
  Tween::Value(20.0f, 30.0f, 0.5f, [&](float x) { fixed = x; });
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "rounded to the nearest whole";
  EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(v, glm::vec3(1, 2, 3));
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f, 1e-3f);
  EXPECT_EQ(fixed, 30.0f);
}

}  // namespace
}  // namespace gs
