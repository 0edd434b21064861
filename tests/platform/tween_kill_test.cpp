// Ending tweens: Kill with and without completing, KillAll and KillTarget, kills from inside
// callbacks, destroyed targets, and handles that outlive their tween or their engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace gs {
namespace {
using testing::RunUntil;
using testing::TweenTest;

// Exercises the ways a tween can end, and checks which values and callbacks result. A test usually
// starts tweens through the static Tween functions, steps the engine with RunUntil, ends them,
// then compares the written value and the order of logged calls. Log3 supplies that order: Watch
// hooks the completion and the kill of a tween to one shared list, so several tweens can be
// compared in one sequence.
struct Log3 {
  std::vector<std::string> calls;
  // Both callbacks hold this, so the log must stay in place until the tween has ended; name is
  // copied into each. A later OnComplete on the same tween replaces the one set here.
  Tween Watch(Tween tw, const std::string& name) {
    return tw.OnComplete([this, name] { calls.push_back(name + ".complete"); })
        .OnKill([this, name] { calls.push_back(name + ".kill"); });
  }
};

TEST_F(TweenTest, KillStopsWhereItStandsAndKillTrueJumpsToTheEnd) {
  struct Case {
    bool complete;
    bool startedFirst;  // advanced at least once before the kill
    // -1 stands for the value just before the kill, a number the run from 3 to 10 does not reach.
    float expectValue;
    std::vector<std::string> expectCalls;
  };
  const Case cases[] = {
      {false, true, -1, {"t.kill"}},
      {true, true, 10, {"t.update", "t.complete", "t.kill"}},
      {false, false, 3, {"t.kill"}},
      {true, false, 10, {"t.update", "t.complete", "t.kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "complete " << c.complete << " started " << c.startedFirst);
    float value = 3;
    Log3 log;
    Tween tw = log.Watch(Tween::To(&value, 10.0f, 1.0f), "t");
    if (c.startedFirst) RunUntil(engine, engine.time() + 0.5);
    float before = value;
    // Hooked up only now, so that ordinary updates of the first 0.5 s stay out of the log and
    // "t.update" shows that the kill itself wrote the end value.
    tw.OnUpdate([&] { log.calls.push_back("t.update"); });
    tw.Kill(c.complete);
    EXPECT_EQ(value, c.expectValue < 0 ? before : c.expectValue);
    EXPECT_EQ(log.calls, c.expectCalls);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(tw.IsComplete(), c.complete);
    float after = value;
    RunUntil(engine, engine.time() + 1.5);
    EXPECT_EQ(value, after) << "nothing moves after the kill";
    EXPECT_EQ(log.calls, c.expectCalls) << "no callback after the kill";
    tw.Kill(true);  // a second kill does nothing
    EXPECT_EQ(log.calls, c.expectCalls);
  }
}

TEST_F(TweenTest, KillTrueOnAnEndlessTweenEndsAtTheEndOfAForwardPass) {
  float value = 0;
  Tween tw = Tween::To(&value, 4.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  RunUntil(engine, engine.time() + 1.5);
  // At 1.5 s the yoyo is on its way back, and an endless tween has no last pass to take its end
  // from. The kill uses the 4 of a forward pass, not the 0 of a backward one.
  tw.Kill(true);
  EXPECT_EQ(value, 4.0f);
  EXPECT_TRUE(tw.IsComplete());
}

TEST_F(TweenTest, DeadAndDefaultHandlesAreSafeToUse) {
  Tween none;
  float value = 0;
  none.SetEase(Ease::InQuad).SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); }).Kill(true);
  none.Pause();
  none.Play();
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_FALSE(none.IsComplete());
  EXPECT_EQ(none.Elapsed(), 0);

  // A zero-length tween completes on its first advance and is then dropped, yet its handle still
  // reports the completion afterwards.
  Tween done = Tween::To(&value, 1.0f, 0.0f);
  RunUntil(engine, engine.time() + 0.1);
  done.SetDelay(5).OnComplete([] { FAIL() << "set on a finished, killed tween"; }).Kill(true);
  EXPECT_TRUE(done.IsComplete());

  // A handle may outlive the engine.
  Tween survivor;
  {
    // The inner scope destroys this second engine while survivor still refers to a tween in it, so
    // the calls after the scope must work from the handle alone.
    Engine other;
    float x = 0;
    survivor = Tween::To(&x, 1.0f, 1.0f);
    other.Frame({}, 1.0 / 60);
    EXPECT_TRUE(survivor.IsActive());
  }
  EXPECT_FALSE(survivor.IsActive());
  survivor.Kill(true);
  survivor.SetEase(Ease::Linear);
}

TEST_F(TweenTest, AKilledTweensHandleStaysDeadWhileNewTweensReuseTheServicesMemory) {
  // The service makes new tweens from killed ones that no handle holds any more: one still held
  // must never come back to life as another tween, nor run the new one's callbacks.
  float a = 0, b = 0;
  int oldCompletions = 0;
  Tween held = Tween::To(&a, 1.0f, 1.0f).OnComplete([&] { ++oldCompletions; });
  for (int i = 0; i < 8; ++i) Tween::To(&b, 1.0f, 0.0f);  // done and dropped in a frame
  // Killed while a handle still holds it, so unlike the eight above its memory must not be handed
  // out again.
  held.Kill(false);
  Frames(2);
  std::vector<Tween> fresh;
  for (int i = 0; i < 20; ++i) fresh.push_back(Tween::To(&b, 5.0f, 0.5f));
  for (const Tween& tw : fresh) EXPECT_FALSE(tw == held);
  EXPECT_FALSE(held.IsActive());
  RunUntil(engine, engine.time() + 1.0);
  EXPECT_EQ(b, 5.0f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(oldCompletions, 0);
  held.Kill(true);  // still a dead handle: nothing jumps anywhere
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(oldCompletions, 0);
}

TEST_F(TweenTest, KillAllKillsEveryTweenInOrderIncludingThoseItsCallbacksMake) {
  // The pattern of a currency count-up: a flying icon's kill callback starts a count-up whose
  // own kill callback settles the total; kill-all must settle it at once.
  int total = 100;
  std::vector<std::string> calls;
  Transform& icon = object->transform();
  auto countUp = [&](int amount) {
    // Taken before the tween moves total, so that the kill callback can set 100 + 25 = 125 however
    // far the count has got. The callback copies oldCount and amount because they are gone by the
    // time it runs.
    int oldCount = total;
    Tween::To([&] { return total; }, [&](int v) { total = v; }, total + amount, 0.5f)
        .OnKill([&, oldCount, amount] {
          calls.push_back("countUp.kill");
          total = oldCount + amount;
        });
  };
  Tween::Move(icon, glm::vec3(100, 0, 0), 0.5f).OnKill([&] {
    calls.push_back("icon.kill");
    countUp(25);
  });
  float f = 0;
  Tween::To(&f, 1.0f, 5.0f).OnKill([&] { calls.push_back("value.kill"); });
  RunUntil(engine, engine.time() + 0.25);
  // Two tweens stand at this point; the third is the count-up that the icon's kill callback adds
  // during the kill. It joins at the end, so it is killed after the value tween.
  EXPECT_EQ(Tween::KillAll(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"icon.kill", "value.kill", "countUp.kill"}));
  EXPECT_EQ(total, 125);
  EXPECT_EQ(tweens().ActiveCount(), 0);
  glm::vec3 at = icon.position();
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(icon.position(), at);
  EXPECT_EQ(total, 125);
}

TEST_F(TweenTest, KillAllWithCompleteFinishesEveryTween) {
  float a = 0, b = 0;
  Log3 log;
  log.Watch(Tween::To(&a, 1.0f, 1.0f), "a");
  // Still in its 3 s delay, so it has written nothing yet; completing it must skip the delay as
  // well.
  log.Watch(Tween::To(&b, 2.0f, 1.0f).SetDelay(3), "b");
  tweens().KillAll(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.complete", "a.kill", "b.complete", "b.kill"}));
}

TEST_F(TweenTest, KillTargetKillsOnlyThatObjectsTweens) {
  Object& other = engine.CreateObject("other");
  float value = 0;
  Tween mine = Tween::MoveX(object->transform(), 5.0f, 1.0f);
  Tween mineToo = Tween::To(&value, 1.0f, 1.0f).SetTarget(*object);
  Tween theirs = Tween::MoveX(other.transform(), 5.0f, 1.0f);
  EXPECT_EQ(Tween::KillTarget(*object), 2);
  EXPECT_FALSE(mine.IsActive());
  EXPECT_FALSE(mineToo.IsActive());
  EXPECT_TRUE(theirs.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndOthers) {
  float a = 0, b = 0;
  Log3 log;
  // Declared ahead of the callbacks so that these can reach both handles by reference; tb gets its
  // tween before the first frame runs.
  Tween ta, tb;
  int updates = 0;
  ta = log.Watch(Tween::To(&a, 1.0f, 1.0f), "a").OnUpdate([&] {
    if (++updates == 3) {
      ta.Kill();
      tb.Kill(true);
    }
  });
  tb = log.Watch(Tween::To(&b, 2.0f, 1.0f), "b");
  RunUntil(engine, engine.time() + 2);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.kill", "b.complete", "b.kill"}));
  EXPECT_EQ(b, 2.0f);

  // Kill(true) from inside the tween's own completion: one completion, one kill.
  Log3 again;
  Tween tc;
  tc = again.Watch(Tween::To(&a, 3.0f, 0.1f), "c");
  // Takes the place of the completion callback from Watch, so it logs the same entry itself. The
  // kill is asked for while the tween is already completing, and must lead to neither a second
  // completion nor a second kill entry.
  tc.OnComplete([&] {
    again.calls.push_back("c.complete");
    tc.Kill(true);
  });
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(again.calls, (std::vector<std::string>{"c.complete", "c.kill"}));
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileRunning) {
  float a = 0;
  std::vector<int> seen;
  Tween tw;
  tw = Tween::To(&a, 1.0f, 1.0f).OnUpdate([&] {
    seen.push_back(1);
    // The function being replaced is the one running, so it must stay alive until it returns. The
    // first frame logs 1, the next two log 2.
    tw.OnUpdate([&] { seen.push_back(2); });
  });
  RunUntil(engine, engine.time() + 3.0 / 60);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilentlyWithoutTouchingIt) {
  struct Case {
    const char* name;
    bool immediate;  // freed at once rather than at the end of the frame
  };
  for (Case c : {Case{"destroy", false}, Case{"destroy immediate", true}}) {
    SCOPED_TRACE(c.name);
    Object& doomed = engine.CreateObject("doomed");
    // Updates add 1, a completion 100 and a kill 1000, so the sum tells which callbacks ran.
    // Shared ownership keeps the counter alive for as long as a callback holds it.
    auto fired = std::make_shared<int>(0);
    float value = 0;
    Tween move = Tween::Move(doomed.transform(), glm::vec3(1, 2, 3), 1.0f)
                     .OnUpdate([fired] { ++*fired; })
                     .OnComplete([fired] { *fired += 100; })
                     .OnKill([fired] { *fired += 1000; });
    Tween shake = Tween::ShakeRotation(doomed.transform(), 1.0f, 30.0f);
    // Writes only to a local float, so it could go on without the object; SetTarget is what makes
    // it end with doomed.
    Tween counter =
        Tween::To(&value, 1.0f, 1.0f).SetTarget(doomed).OnKill([fired] { *fired += 1000; });
    RunUntil(engine, engine.time() + 0.25);
    int updatesBefore = *fired;
    if (c.immediate)
      engine.DestroyImmediate(doomed);
    else
      engine.Destroy(doomed);
    float valueBefore = value;
    RunUntil(engine, engine.time() + 2);
    EXPECT_EQ(*fired, updatesBefore) << "no update, completion or kill callback";
    EXPECT_EQ(value, valueBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(counter.IsActive());
    EXPECT_FALSE(move.IsComplete());
    move.Kill(true);
    EXPECT_EQ(*fired, updatesBefore);
  }
}

TEST_F(TweenTest, ACompletionThatDestroysItsTargetIsStillFollowedByTheKill) {
  // A collected icon: its flight's completion destroys it, and the kill callback still runs.
  Object& icon = engine.CreateObject("icon");
  std::vector<std::string> calls;
  Tween::Move(icon.transform(), glm::vec3(0, 5, 0), 0.5f)
      .SetEase(Ease::InCubic)
      .OnComplete([&] {
        calls.push_back("complete");
        // The tween has already completed when its target goes, so the kill callback is still due,
        // unlike for a target lost in mid-flight.
        engine.Destroy(icon);
      })
      .OnKill([&] { calls.push_back("kill"); });
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillTrueOnATweenWhoseTargetIsGoneDropsItSilently) {
  Object& doomed = engine.CreateObject("doomed");
  int calls = 0;
  Tween tw = Tween::MoveY(doomed.transform(), 3.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] {
    ++calls;
  });
  // No frame runs between this call and the kill, so the kill must treat the object as gone from
  // the moment of Destroy, not from the end of the frame.
  engine.Destroy(doomed);
  tw.Kill(true);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, SceneChangeEndsTheTweensOfItsObjects) {
  Transform& tr = object->transform();
  Tween tw = Tween::LocalMoveY(tr, 1.0f, 5.0f).SetRelative();
  // The load replaces the scene that object belongs to, so tr must not be used after it; only the
  // handle is read.
  testing::LoadSceneNow(engine, [] { Engine::Current().CreateObject("next"); });
  RunUntil(engine, engine.time() + 0.5);
  EXPECT_FALSE(tw.IsActive());
}

}  // namespace
}  // namespace gs
