// Shared helpers for the offscreen render tests: a scene built from a lambda, an offscreen target
// (the test is skipped with a clear message where EGL offscreen rendering is unavailable), and
// pixel look-ups in bottom-left screen coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/backend/offscreen/offscreen.h"

namespace gs::rendertest {

constexpr double kStep = 1.0 / 60.0;

inline void LoadSceneNow(Engine& engine, std::function<void()> build) {
  static int counter = 0;
  std::string name = "render-test-scene-" + std::to_string(++counter);
  SceneManager::Register(name, std::move(build));
  engine.scenes().LoadScene(name);
}

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Whether every channel of A is within TOLERANCE of the 0..255 colour C.
inline bool Near(const Pixel& a, const Pixel& c, int tolerance = 2) {
  return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance &&
         std::abs(a.b - c.b) <= tolerance;
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 128;

  void SetUp() override {
    Log::MuteStderr(true);
    engine = std::make_unique<Engine>(EngineConfig{1, kWidth, kHeight});
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error);
    if (!target) GTEST_SKIP() << "EGL offscreen rendering is unavailable here: " << error;
  }
  void TearDown() override {
    target.reset();
    engine.reset();
    Log::MuteStderr(false);
  }

  // A main camera at (0, 0, -5) looking along +Z with a known background.
  Camera& AddCamera(glm::vec4 background = {0.2f, 0.4f, 0.6f, 1.0f}) {
    Object& o = engine->CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({0, 0, -5});
    Camera& c = o.AddComponent<Camera>();
    c.backgroundColor = background;
    c.fieldOfView = 40;
    return c;
  }

  // Runs one frame and renders it; the pixels are then ready to read.
  void FrameAndRender() {
    engine->Frame({}, kStep);
    target->Render(*engine);
    ASSERT_TRUE(target->ReadPixels(pixels));
  }

  Pixel At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  Pixel Centre() const { return At(kWidth / 2, kHeight / 2); }

  int CountNear(const Pixel& colour, int tolerance = 8) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += Near(At(x, y), colour, tolerance) ? 1 : 0;
    return n;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<OffscreenTarget> target;
  std::vector<std::uint8_t> pixels;
};

}  // namespace gs::rendertest
