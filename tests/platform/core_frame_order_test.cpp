// The fixed order of one frame: input step, scene activation, Start, Update, routines, delayed
// calls, then the service steps in their numbered order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace gs {
namespace {

// Checks the order of work inside one frame by having a probe component and five registered
// service steps push words onto one shared list. The list is compared twice: for the frame that
// activates the scene, and for the next one, where the routine and the delayed call first show up.
// gOrder points at the test's local vector, so it must be set before the scene creates a Probe.
std::vector<std::string>* gOrder = nullptr;

class Probe : public Behaviour<Probe> {
 public:
  bool CallMethod(std::string_view name) override {
    if (name != "Call") return false;
    gOrder->push_back("call");
    return true;
  }

 protected:
  void Start() override {
    gOrder->push_back("start");
    StartRoutine(Loop());
    // Even with a delay of 0 the call does not run in the frame of Start: "call" first appears one
    // frame later, after "routine".
    Invoke("Call", 0);
  }
  void Update() override { gOrder->push_back("update"); }

 private:
  Routine Loop() {
    while (true) {
      // Waiting before the first push keeps "routine" out of the frame that starts the loop.
      co_await NextFrame{};
      gOrder->push_back("routine");
    }
  }
};

TEST(FrameOrderTest, StepsRunInTheDocumentedOrder) {
  std::vector<std::string> order;
  gOrder = &order;
  Engine engine;
  // Registered out of order on purpose: steps run by their number, not by registration.
  engine.AddFrameStep(FrameStep::Render, [&] { order.push_back("render"); });
  engine.AddFrameStep(FrameStep::Paint, [&] { order.push_back("paint"); });
  engine.AddFrameStep(FrameStep::Tweens, [&] { order.push_back("tweens"); });
  engine.AddFrameStep(FrameStep::Camera, [&] { order.push_back("camera"); });
  engine.AddFrameStep(FrameStep::Input, [&] { order.push_back("input"); });
  SceneManager::Register("frame-order",
                         [] { Engine::Current().CreateObject("p").AddComponent<Probe>(); });
  auto op = engine.scenes().LoadSceneAsync("frame-order");
  op->completed.Subscribe([&](AsyncOperation&) { order.push_back("activated"); });
  while (!op->isDone) testing::RunFrames(engine, 1);
  // Loading may take several frames, each pushing its own service steps, so the comparison starts
  // at "activated".
  auto at = std::find(order.begin(), order.end(), "activated");
  ASSERT_NE(at, order.end());
  ASSERT_NE(at, order.begin());
  EXPECT_EQ(*(at - 1), "input");
  EXPECT_EQ(std::vector<std::string>(at, order.end()),
            (std::vector<std::string>{"activated", "start", "update", "tweens", "camera", "paint",
                                      "render"}));
  order.clear();
  testing::RunFrames(engine, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "routine", "call", "tweens",
                                             "camera", "paint", "render"}));
  gOrder = nullptr;
}

}  // namespace
}  // namespace gs
