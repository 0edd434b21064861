// Cost of the tween step: many running tweens advanced once per frame, by kind of tween.
// Reports the time per tween per frame (per_tween) next to the whole frame's time.
#include "platform/tween/tween.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_service.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

void Report(benchmark::State& state, std::size_t tweens) {
  // Seconds per tween per frame, shown with an SI prefix ("8.5n" is 8.5 ns).
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(tweens),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["tweens"] = static_cast<double>(tweens);
}

void RunFrames(benchmark::State& state, gs::Engine& engine, std::size_t tweens) {
  engine.Frame({}, kStep);  // first advance: start values are read
  for (auto _ : state) engine.Frame({}, kStep);
  Report(state, tweens);
}

void BM_EmptyFrame(benchmark::State& state) {
  gs::Engine engine;
  engine.Service<gs::TweenService>();
  RunFrames(state, engine, 1);
}
BENCHMARK(BM_EmptyFrame);

// The fast path: tweens writing straight into floats, no callbacks. These and the ones below
// are endless yoyo tweens, so none completes while measuring.
void BM_FloatField(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i)
    gs::Tween::To(&values[i], 1.0f + static_cast<float>(i % 7),
                  0.5f + static_cast<float>(i % 13) * 0.1f)
        .SetLoops(-1, gs::LoopType::Yoyo);
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatField)->Arg(64000)->Unit(benchmark::kMicrosecond);

// Single-pass tweens (the usual kind), long enough not to complete while measuring.
void BM_FloatFieldSinglePass(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) gs::Tween::To(&values[i], 1.0f, 1e6f);
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatFieldSinglePass)->Arg(64000)->Unit(benchmark::kMicrosecond);

// The same with a different ease on neighbouring tweens (no branch pattern to learn).
void BM_FloatFieldMixedEases(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  const gs::Ease eases[] = {gs::Ease::Linear,  gs::Ease::OutQuad, gs::Ease::InOutSine,
                            gs::Ease::OutBack, gs::Ease::InCubic, gs::Ease::OutBounce};
  for (std::size_t i = 0; i < n; ++i)
    gs::Tween::To(&values[i], 1.0f, 0.75f)
        .SetEase(eases[(i * 2654435761u) % 6])
        .SetLoops(-1, gs::LoopType::Yoyo);
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatFieldMixedEases)->Arg(64000)->Unit(benchmark::kMicrosecond);

// The general case: a getter and a setter behind std::function.
void BM_GetterSetter(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    gs::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.75f)
        .SetLoops(-1, gs::LoopType::Yoyo);
  }
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_GetterSetter)->Arg(64000)->Unit(benchmark::kMicrosecond);

// Fast-path tweens that also run an update callback each frame.
void BM_FloatFieldWithOnUpdate(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  float sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    gs::Tween::To(v, 1.0f, 0.75f).SetLoops(-1, gs::LoopType::Yoyo).OnUpdate([v, &sum] {
      sum += *v;
    });
  }
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FloatFieldWithOnUpdate)->Arg(64000)->Unit(benchmark::kMicrosecond);

// Transform tweens on scene objects: world moves (parented) and local-rotation tweens.
void BM_TransformTweens(benchmark::State& state) {
  gs::Engine engine;
  const auto n = static_cast<std::size_t>(state.range(0));
  gs::Object& root = engine.CreateObject("root");
  for (std::size_t i = 0; i < n; ++i) {
    gs::Object& o = engine.CreateObject("o", &root);
    float f = static_cast<float>(i);
    if (i % 2 == 0)
      gs::Tween::Move(o.transform(), glm::vec3(f, 1, 2), 0.75f).SetLoops(-1, gs::LoopType::Yoyo);
    else
      gs::Tween::LocalRotate(o.transform(), glm::vec3(0, f, 90), 0.75f)
          .SetLoops(-1, gs::LoopType::Yoyo);
  }
  RunFrames(state, engine, n);
}
BENCHMARK(BM_TransformTweens)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Churn: every frame 1000 short tweens are made and 1000 others complete and are removed.
void BM_MakeAndComplete(benchmark::State& state) {
  gs::Engine engine;
  std::vector<float> values(64000, 0.0f);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int k = 0; k < 1000; ++k) {
      gs::Tween::To(&values[next], 1.0f, 10.0f / 60.0f);
      next = (next + 1) % values.size();
    }
    engine.Frame({}, kStep);
  }
  Report(state, 1000);
}
BENCHMARK(BM_MakeAndComplete)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
