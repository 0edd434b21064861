// Shared helpers for engine tests: a scene built from a lambda, and running frames.
#pragma once

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

namespace gs::testing {

constexpr double kStep = 1.0 / 60.0;

// Registers a uniquely named scene that runs BUILD and loads it at once.
inline void LoadSceneNow(Engine& engine, std::function<void()> build) {
  static int counter = 0;
  std::string name = "test-scene-" + std::to_string(++counter);
  SceneManager::Register(name, std::move(build));
  engine.scenes().LoadScene(name);
}

inline void RunFrames(Engine& engine, int frames, const InputState& input = {}) {
  for (int i = 0; i < frames; ++i) engine.Frame(input, kStep);
}

// Runs frames until game time reaches T (the frame at T included).
inline void RunUntil(Engine& engine, double t) {
  while (engine.frameCount() == 0 || engine.time() + kStep <= t + 1e-9) engine.Frame({}, kStep);
}

}  // namespace gs::testing
