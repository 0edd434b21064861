// Building a loading scene in slices: how many builder steps a frame runs for a given slice and
// step lengths (on a clock the steps themselves move), and steps run between frames.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"

namespace gs {
namespace {
using testing::RunFrames;

// A builder whose steps take the given lengths on the test's clock; each step notes the frame
// the test was on when it ran (-1 between frames).
struct TimedBuild {
  double clock = 0;
  int frame = 0;
  std::vector<int> stepFrames;

  void Register(const std::string& name, std::vector<double> lengths) {
    SceneManager::Register(name, [this, lengths]() -> SceneBuild {
      for (std::size_t i = 0; i < lengths.size(); ++i) {
        clock += lengths[i];
        stepFrames.push_back(frame);
        Engine::Current().CreateObject("step" + std::to_string(i));
        if (i + 1 < lengths.size()) co_yield static_cast<float>(i + 1) / lengths.size();
      }
    });
  }
  // How many steps each frame that ran any ran, in order.
  std::vector<int> StepsPerFrame() const {
    std::vector<int> counts;
    for (std::size_t i = 0; i < stepFrames.size(); ++i) {
      if (i == 0 || stepFrames[i] != stepFrames[i - 1]) counts.push_back(0);
      ++counts.back();
    }
    return counts;
  }
};

struct SliceCase {
  const char* what;
  double slice;
  std::vector<double> lengths;
  std::vector<int> stepsPerFrame;
};

// Lengths are sums of 1/64 s, exact in binary, so the slice's edge is met exactly.
constexpr double k = 1.0 / 64;

class BuildSliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(BuildSliceTest, StepsAFrameFollowTheSliceAndTheLastStepsLength) {
  const SliceCase& c = GetParam();
  Engine engine;
  TimedBuild build;
  const std::string name = std::string("slices-") + c.what;
  build.Register(name, c.lengths);
  engine.scenes().SetBuildSlice(c.slice, [&build] { return build.clock; });
  auto op = engine.scenes().LoadSceneAsync(name);
  ASSERT_NE(op, nullptr);
  for (build.frame = 0; !op->isDone && build.frame < 50; ++build.frame) RunFrames(engine, 1);
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(build.StepsPerFrame(), c.stepsPerFrame);
  EXPECT_NE(engine.Find("step" + std::to_string(c.lengths.size() - 1)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Slices, BuildSliceTest,
    ::testing::Values(
        SliceCase{"none", 0, {k, k, k}, {1, 1, 1}},
        // The fourth step ends at 4k, the slice; a fifth of the same length would not fit.
        SliceCase{"even", 4 * k, {k, k, k, k, k, k, k, k}, {4, 4}},
        SliceCase{"exactFit", 6 * k, {k, k, k, k, k, k}, {6}},
        // A step longer than the slice runs alone: a frame always makes progress.
        SliceCase{"longSteps", 2 * k, {8 * k, 8 * k, 8 * k}, {1, 1, 1}},
        // After a long step the next one is not started: the last step is the guess at it.
        SliceCase{"shortThenLong", 8 * k, {k, 4 * k, k, k}, {2, 2}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BuildBetweenFrames, BuildsFromTheFrameThatAskedAndActivatesTwoFramesOnAtTheEarliest) {
  Engine engine;
  TimedBuild build;
  build.Register("between", {k, k, k, k});
  engine.scenes().SetBuildSlice(10 * k, [&build] { return build.clock; });
  auto op = engine.scenes().LoadSceneAsync("between");
  build.frame = -1;
  engine.scenes().BuildBetweenFrames();
  EXPECT_EQ(build.stepFrames, (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  // Built before its first frame, the load still spans frames: the first begins it, the second
  // activates it, and neither runs another step.
  RunFrames(engine, 1);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.Find("step3"), nullptr) << "a loading scene's objects are not live";
  RunFrames(engine, 1);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(engine.Find("step3"), nullptr);
  EXPECT_EQ(build.stepFrames.size(), 4u);
}

TEST(BuildBetweenFrames, AFrameAfterASliceBetweenFramesBuildsNothingOfItsOwn) {
  Engine engine;
  TimedBuild build;
  build.Register("between-then-in", {k, k, k, k, k, k});
  engine.scenes().SetBuildSlice(2 * k, [&build] { return build.clock; });
  auto op = engine.scenes().LoadSceneAsync("between-then-in");
  RunFrames(engine, 1);  // the load begins
  build.frame = -1;
  engine.scenes().BuildBetweenFrames();  // two steps fill the slice
  build.frame = 1;
  RunFrames(engine, 1);  // builds nothing
  build.frame = 2;
  RunFrames(engine, 1);  // builds a slice of its own
  EXPECT_EQ(build.stepFrames, (std::vector<int>{-1, -1, 2, 2}));
  EXPECT_FALSE(op->isDone);
}

TEST(BuildBetweenFrames, AFailureBetweenFramesStopsTheGameAtTheNextFrame) {
  Engine engine;
  SceneManager::Register("fails-between", []() -> SceneBuild {
    co_yield 0.5f;
    throw std::runtime_error("the wall texture is missing");
  });
  auto op = engine.scenes().LoadSceneAsync("fails-between");
  RunFrames(engine, 2);  // begun, then its first step
  engine.scenes().SetBuildSlice(1.0);
  engine.scenes().BuildBetweenFrames();
  EXPECT_FALSE(engine.failed());
  RunFrames(engine, 1);
  ASSERT_TRUE(engine.failed());
  EXPECT_NE(engine.fault().find("fails-between"), std::string::npos) << engine.fault();
  EXPECT_NE(engine.fault().find("the wall texture is missing"), std::string::npos);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(engine.scenes().IsLoading());
}

}  // namespace
}  // namespace gs
