// Shared set-up of the tween tests: an engine at t = 1 with one object in a scene, and a way to
// run code inside the every-frame step of the next frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine_fixture.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_service.h"

namespace gs::testing {

// Runs a queued piece of work in its Update hook (step 4), once.
class UpdateHook : public Behaviour<UpdateHook> {
 public:
  std::function<void()> work;

 protected:
  void Update() override {
    if (!work) return;
    auto w = std::move(work);
    work = nullptr;
    w();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      object = &Engine::Current().CreateObject("mover");
      hook = &object->AddComponent<UpdateHook>();
    });
    RunUntil(engine, 1.0);
  }

  TweenService& tweens() { return engine.Service<TweenService>(); }

  // Runs WORK in step 4 of the next frame, and that frame.
  void InNextUpdate(std::function<void()> work) {
    hook->work = std::move(work);
    engine.Frame({}, kStep);
  }

  void Frames(int n) { RunFrames(engine, n); }

  Engine engine;
  Object* object = nullptr;
  UpdateHook* hook = nullptr;
};

}  // namespace gs::testing
