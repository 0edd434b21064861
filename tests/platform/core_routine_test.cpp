// Timed routines, delayed calls and repeating calls: exactly which frame each step runs on.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "platform/core/time.h"

namespace gs {
namespace {
using testing::LoadSceneNow;
using testing::RunFrames;
using testing::RunUntil;

// Records the game time at which routine steps and named calls run, and compares it with the
// frames they should fall on. The fixture builds a scene with one Host and runs it to t = 1, so
// expected times count from there in steps of 1/60 second. StartRoutine runs a routine up to its
// first wait and engine frames resume it; Invoke and InvokeRepeating reach the component through
// CallMethod, which returns false for a name it does not know.
class Host : public Behaviour<Host> {
 public:
  std::vector<double> stamps;
  int calls = 0;
  bool CallMethod(std::string_view name) override {
    if (name == "Ping") {
      stamps.push_back(Time::Now());
      ++calls;
      return true;
    }
    return false;
  }
  Routine Steps(double wait) {
    stamps.push_back(Time::Now());
    co_await Wait{wait};
    stamps.push_back(Time::Now());
    co_await NextFrame{};
    stamps.push_back(Time::Now());
  }
  Routine Forever() {
    while (true) {
      ++calls;
      co_await NextFrame{};
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneNow(engine,
                 [this] { host = &Engine::Current().CreateObject("host").AddComponent<Host>(); });
    RunUntil(engine, 1.0);  // start from a frame at t = 1
  }
  Engine engine;
  Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallThenOnTheFirstFrameAfterTheWait) {
  struct Case {
    double wait;
    double expectSecond;
  };
  // The wait ends on the first frame at or past it: 0 and 0.01 both take one frame of 1/60, while
  // 1/30 is exactly two and must not slip to a third through rounding.
  for (Case c : {Case{0.5, 1.5}, Case{0.0, 1.0 + 1.0 / 60}, Case{0.01, 1.0 + 1.0 / 60},
                 Case{1.0 / 30, 1.0 + 2.0 / 60}}) {
    host->stamps.clear();
    host->StartRoutine(host->Steps(c.wait));
    ASSERT_EQ(host->stamps.size(), 1u) << "first step runs at once";
    EXPECT_DOUBLE_EQ(host->stamps[0], engine.time());
    RunUntil(engine, engine.time() + 2);
    ASSERT_EQ(host->stamps.size(), 3u);
    // Only the first case starts at t = 1, so gaps are compared and expectSecond has its 1.0 taken
    // off.
    EXPECT_NEAR(host->stamps[1] - host->stamps[0], c.expectSecond - 1.0, 1e-9) << "wait " << c.wait;
    EXPECT_NEAR(host->stamps[2] - host->stamps[1], 1.0 / 60, 1e-9);
  }
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
  bool flag = false;
  double resumedAt = -1;
  // The routine reads its captures from the closure, not from a copy, so r has to stay alive for
  // as long as the routine may be resumed.
  auto r = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    resumedAt = Time::Now();
  };
  host->StartRoutine(r());
  RunFrames(engine, 3);
  EXPECT_LT(resumedAt, 0);
  flag = true;
  RunFrames(engine, 1);
  EXPECT_DOUBLE_EQ(resumedAt, engine.time());
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
  std::vector<int> order;
  auto inner = [&]() -> Routine {
    order.push_back(1);
    co_await Wait{0.1};
    order.push_back(2);
  };
  auto outer = [&]() -> Routine {
    order.push_back(0);
    co_await inner();
    order.push_back(3);
  };
  host->StartRoutine(outer());
  // Awaiting inner runs its first step within the same StartRoutine call, so 1 is there before any
  // frame.
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  RunUntil(engine, engine.time() + 0.2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
  host->StartRoutine(host->Forever());
  RunFrames(engine, 2);
  int before = host->calls;
  host->SetEnabled(false);
  RunFrames(engine, 3);
  EXPECT_EQ(host->calls, before);
  host->SetEnabled(true);
  host->StartRoutine(host->Forever());
  engine.Destroy(host->gameObject());
  RunFrames(engine, 3);  // no crash, nothing resumed after destruction
}

TEST_F(RoutineTest, ARoutineMayDisableItsOwnComponent) {
  auto r = [this]() -> Routine {
    co_await NextFrame{};
    // This stops the routine from inside its own step: the step runs on to its next co_await and
    // is not resumed from there.
    host->SetEnabled(false);
    co_await NextFrame{};
    ADD_FAILURE() << "must not resume after its owner was disabled";
  };
  host->StartRoutine(r());
  RunFrames(engine, 3);
}

TEST_F(RoutineTest, DelayedCallRunsOnceOnTheFirstFrameAfterItsDelay) {
  host->Invoke("Ping", 1.0);
  RunUntil(engine, 2.5);
  ASSERT_EQ(host->stamps.size(), 1u);
  EXPECT_NEAR(host->stamps[0], 2.0, 1e-9);
}

TEST_F(RoutineTest, RepeatingCallFirstDelayThenFixedInterval) {
  host->InvokeRepeating("Ping", 0.5, 0.25);
  RunUntil(engine, 2.3);
  ASSERT_EQ(host->stamps.size(), 4u);  // 1.5, 1.75, 2.0, 2.25 from t = 1
  for (std::size_t i = 0; i < host->stamps.size(); ++i)
    EXPECT_NEAR(host->stamps[i], 1.5 + 0.25 * static_cast<double>(i), 1e-9);
  host->CancelInvoke("Ping");
  // Without the cancel, calls at 2.5, 2.75 and 3.0 would have added three stamps.
  RunUntil(engine, 3.0);
  EXPECT_EQ(host->stamps.size(), 4u);
}

TEST_F(RoutineTest, UnknownMethodNameIsAnError) {
  LogCapture capture;
  host->Invoke("Nope", 0);
  RunFrames(engine, 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// A condition that owns what it captures must survive being awaited (GCC 12 destroys co_await
// temporaries twice, so such conditions go through a named local).
TEST_F(RoutineTest, ConditionOwningItsCapturesIsSafe) {
  auto shared = std::make_shared<std::string>("a string long enough to live on the heap");
  int checks = 0;
  auto r = [&checks](std::shared_ptr<std::string> text) -> Routine {
    auto ready = [text, &checks] { return ++checks >= 3 && !text->empty(); };
    co_await WaitUntil{ready};
  };
  host->StartRoutine(r(shared));
  RunFrames(engine, 5);
  // The condition holds on its third check, and the five frames leave room for a fourth that must
  // not come.
  EXPECT_EQ(checks, 3);
  // Back to 1 means that the copies in the routine's parameter, in ready and in the awaited
  // condition have all been released.
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
}  // namespace gs
