// The HUD's motion components on their own: ScaleUpDown breathes an element from the scale it has
// when shown (once, a few times or endlessly), Shake wobbles its rotation and brings it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/hud/scale_up_down.h"
#include "game/hud/shake.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_service.h"
#include "tests/platform/engine_fixture.h"

namespace {

using gs::testing::kStep;

// Degrees between two rotations.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  const float w = std::min(1.0f, std::abs((a * glm::inverse(b)).w));
  return glm::degrees(2.0f * std::acos(w));
}

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gs::testing::LoadSceneNow(engine, [this] {
      element = &gs::Engine::Current().CreateObject("element");
      element->SetActive(false);
    });
    gs::testing::RunUntil(engine, 1.0);
  }

  // Shows the element between frames; times below count from this moment.
  void Show() {
    shownAt = engine.time();
    element->SetActive(true);
  }
  // Runs frames up to T seconds after Show.
  void RunTo(double t) { gs::testing::RunUntil(engine, shownAt + t); }
  float ScaleX() const { return element->transform().localScale().x; }
  int Tweens() { return engine.Service<gs::TweenService>().ActiveCount(); }

  gs::Engine engine;
  gs::Object* element = nullptr;
  double shownAt = 0;
};

struct BreathCase {
  std::string name;
  int numberOfLoops;
  float endScaleValue;
  float duration;
  float startScale;
  std::vector<std::pair<double, float>> samples;  // seconds after the element is shown, scale
  bool stillBreathingAtTheEnd;
};

void PrintTo(const BreathCase& c, std::ostream* os) {
  *os << c.name;
}

class Breathing : public MotionTest, public ::testing::WithParamInterface<BreathCase> {};

TEST_P(Breathing, GrowsToTheEndScaleAndBackForEachLoop) {
  const BreathCase& c = GetParam();
  element->transform().SetLocalScale(glm::vec3(c.startScale));
  auto& breath = element->AddComponent<glam::ScaleUpDown>();
  breath.numberOfLoops = c.numberOfLoops;
  breath.endScaleValue = c.endScaleValue;
  breath.duration = c.duration;
  Show();
  for (const auto& [t, scale] : c.samples) {
    RunTo(t);
    EXPECT_NEAR(ScaleX(), scale, 1e-4) << "at " << t << " s";
    EXPECT_NEAR(element->transform().localScale().y, ScaleX(), 1e-6) << "every axis alike";
  }
  EXPECT_EQ(Tweens() > 0, c.stillBreathingAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P(
    ScaleUpDown, Breathing,
    ::testing::Values(
        // The defaults: 1 -> 1.1 in 0.5 s, back to 1 at 1 s, and that is all.
        BreathCase{"Defaults", 1, 1.1f, 1.0f, 1.0f, {{0.5, 1.1f}, {1.0, 1.0f}, {3.0, 1.0f}}, false},
        // Three loops of 2 s: peaks at 1, 3 and 5 s, ends at the start scale at 6 s.
        BreathCase{"ThreeLoopsOfTwoSeconds",
                   3,
                   1.1f,
                   2.0f,
                   1.0f,
                   {{1.0, 1.1f}, {2.0, 1.0f}, {3.0, 1.1f}, {5.0, 1.1f}, {6.0, 1.0f}, {9.0, 1.0f}},
                   false},
        // Endless: still breathing long after.
        BreathCase{
            "Endless", -1, 1.1f, 1.0f, 1.0f, {{0.5, 1.1f}, {100.0, 1.0f}, {100.5, 1.1f}}, true},
        // Already above the end scale: shrinks to it first, then returns to its own scale.
        BreathCase{"AboveTheEndScale", 1, 1.1f, 1.0f, 1.5f, {{0.5, 1.1f}, {1.0, 1.5f}}, false},
        // No loop: the element keeps its scale and nothing runs.
        BreathCase{"ZeroLoops", 0, 1.1f, 1.0f, 1.0f, {{0.25, 1.0f}, {0.5, 1.0f}}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(MotionTest, BreathingGoesUpSmoothlyNotInAJump) {
  element->AddComponent<glam::ScaleUpDown>();
  Show();
  RunTo(0.25);
  EXPECT_GT(ScaleX(), 1.02f);
  EXPECT_LT(ScaleX(), 1.1f);
}

TEST_F(MotionTest, ShowingAgainStartsAnotherBreathFromTheScaleAtThatMoment) {
  element->AddComponent<glam::ScaleUpDown>();
  Show();
  RunTo(1.5);
  element->SetActive(false);
  element->transform().SetLocalScale(glm::vec3(0.5f));
  Show();
  RunTo(0.5);
  EXPECT_NEAR(ScaleX(), 1.1f, 1e-4);
  RunTo(1.0);
  EXPECT_NEAR(ScaleX(), 0.5f, 1e-4);
}

TEST_F(MotionTest, ShakeTurnsTheElementAndSettlesBackAfterTwoSeconds) {
  const glm::quat start = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
  element->transform().SetLocalRotation(start);
  element->AddComponent<glam::Shake>();
  Show();
  float widest = 0;
  for (double t = kStep; t < 1.99; t += kStep) {
    RunTo(t);
    widest = std::max(widest, DegreesBetween(element->transform().localRotation(), start));
  }
  EXPECT_GT(widest, 3.0f) << "the shake is visible";
  EXPECT_LT(widest, 30.0f) << "strength 10 on each axis";
  RunTo(2.0);
  EXPECT_LT(DegreesBetween(element->transform().localRotation(), start), 0.01f);
  EXPECT_EQ(Tweens(), 0);
}

TEST_F(MotionTest, ShakeStartsAgainEachTimeTheElementIsShown) {
  element->AddComponent<glam::Shake>();
  Show();
  RunTo(2.5);
  ASSERT_EQ(Tweens(), 0);
  element->SetActive(false);
  Show();
  RunTo(0.2);
  EXPECT_GT(DegreesBetween(element->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1.0f);
}

}  // namespace
