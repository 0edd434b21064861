// The walks of the frame (Update, timed routines, delayed calls) visit only the components that
// have such work, yet in creation order and with the same outcome as a walk over every
// component when components come, go, or switch off and on in the middle of a walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace gs {
namespace {
using testing::LoadSceneNow;
using testing::RunFrames;

// A component that writes what runs into the fixture's log, under its name, and runs what the
// test gives it from its Update, its routine or a delayed call.
class Probe : public Behaviour<Probe> {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void(Probe&)> onUpdate, onRoutine;

  bool CallMethod(std::string_view method) override {
    if (method != "Call") return false;
    log->push_back(name + ":call");
    return true;
  }
  void StartLooping() { StartRoutine(Loop()); }

 protected:
  void Update() override {
    log->push_back(name + ":update");
    if (onUpdate) onUpdate(*this);
  }

 private:
  Routine Loop() {
    while (true) {
      co_await NextFrame{};
      log->push_back(name + ":routine");
      if (onRoutine) onRoutine(*this);
    }
  }
};

// Has no Update of its own: it only holds routines and calls.
class Quiet : public Behaviour<Quiet> {
 public:
  std::vector<std::string>* log = nullptr;
  bool CallMethod(std::string_view method) override {
    if (method != "Call") return false;
    log->push_back("quiet:call");
    return true;
  }
  void StartLooping() { StartRoutine(Loop()); }

 private:
  Routine Loop() {
    while (true) {
      co_await NextFrame{};
      log->push_back("quiet:routine");
    }
  }
};

class WalksTest : public ::testing::Test {
 protected:
  // Makes probes A, B, C (in that creation order) in a fresh scene and runs their first frame.
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      for (const char* n : {"a", "b", "c"}) probes.push_back(&Add(n));
    });
    RunFrames(engine, 1);
  }
  Probe& Add(const std::string& n) {
    Probe& p = Engine::Current().CreateObject(n).AddComponent<Probe>();
    p.log = &log;
    p.name = n;
    return p;
  }
  // The log of one more frame.
  std::vector<std::string> Frame() {
    log.clear();
    RunFrames(engine, 1);
    return log;
  }
  using Log = std::vector<std::string>;
  Engine engine;
  std::vector<std::string> log;
  std::vector<Probe*> probes;
};

TEST_F(WalksTest, AComponentAddedDuringUpdateStartsNextFrameAndUpdatesInCreationOrder) {
  Probe* late = nullptr;
  probes[0]->onUpdate = [&](Probe&) {
    if (!late) late = &Add("d");
  };
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update"}));
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "d:update"}));
}

TEST_F(WalksTest, AComponentSwitchedOffAndOnMissesOnlyTheFramesItWasOff) {
  probes[0]->onUpdate = [&](Probe&) { probes[1]->SetEnabled(false); };
  EXPECT_EQ(Frame(), (Log{"a:update", "c:update"}));
  probes[0]->onUpdate = nullptr;
  probes[2]->onUpdate = [&](Probe&) { probes[1]->SetEnabled(true); };
  EXPECT_EQ(Frame(), (Log{"a:update", "c:update"}));  // back on after its place was passed
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update"}));
  // Switched on before its place in the same walk, it is updated in it.
  probes[2]->onUpdate = nullptr;
  probes[1]->SetEnabled(false);
  probes[0]->onUpdate = [&](Probe&) { probes[1]->SetEnabled(true); };
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update"}));
}

TEST_F(WalksTest, AComponentDestroyedDuringAWalkIsNotVisitedAndTheOthersAre) {
  for (Probe* p : probes) p->StartLooping();
  // B's routine takes C's object away at once, in the walk that has yet to reach C.
  probes[1]->onRoutine = [&](Probe&) {
    if (probes[2]) engine.DestroyImmediate(probes[2]->gameObject());
    probes[2] = nullptr;
  };
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "a:routine", "b:routine"}));
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "a:routine", "b:routine"}));
  // One destroying itself in its own Update and routine leaves the walk sound.
  probes[1]->onRoutine = nullptr;
  probes[0]->onUpdate = [&](Probe& self) { engine.DestroyImmediate(self.gameObject()); };
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "b:routine"}));
  EXPECT_EQ(Frame(), (Log{"b:update", "b:routine"}));
}

TEST_F(WalksTest, CallsAddedFromAnotherUpdateRunInCreationOrder) {
  // C gives B and then A a call while the Update walk is past them both: they are called in
  // the order they were made, not the order they were given their calls.
  probes[2]->onUpdate = [&](Probe&) {
    probes[1]->Invoke("Call", 0);
    probes[0]->Invoke("Call", 0);
  };
  Frame();
  probes[2]->onUpdate = nullptr;
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "a:call", "b:call"}));
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update"}));
  // A routine started on an earlier component from a later one's routine runs from the next
  // frame, still in creation order.
  probes[2]->StartLooping();
  probes[2]->onRoutine = [&](Probe&) {
    if (probes[0]->onRoutine) return;
    probes[0]->onRoutine = [](Probe&) {};
    probes[0]->StartLooping();
  };
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "c:routine"}));
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "a:routine", "c:routine"}));
}

TEST_F(WalksTest, AComponentWithoutUpdateStillRunsRoutinesAndCallsAfterASwitchOffAndOn) {
  Quiet& quiet = engine.CreateObject("quiet").AddComponent<Quiet>();
  quiet.log = &log;
  Frame();  // it starts, and its empty Update is met once
  quiet.StartLooping();
  quiet.Invoke("Call", 0);
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "quiet:routine", "quiet:call"}));
  quiet.SetEnabled(false);  // stops its routines; the calls wait
  quiet.SetEnabled(true);
  quiet.StartLooping();
  quiet.InvokeRepeating("Call", 0, 1.0 / 60.0);
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "quiet:routine", "quiet:call"}));
  EXPECT_EQ(Frame(), (Log{"a:update", "b:update", "c:update", "quiet:routine", "quiet:call"}));
}

}  // namespace
}  // namespace gs
