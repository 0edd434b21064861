// What reading a frame out of the scene costs: the frame extraction (main camera, scene light,
// one draw per sub-mesh of each enabled mesh renderer, the collected draw lists) into a reused
// FrameData, on the showcase after it has settled; and, beside it, collecting the draw lists
// alone, which is most of it. The engine frame itself is not timed.
//
//   taskset -c 11 ./build/bench_frame_extract
#include "platform/render/extract/frame_extract.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "content/showcase/showcase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/draw_list_service.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

std::unique_ptr<gs::Engine> SettledShowcase(int w, int h) {
  gs::Log::MuteStderr(true);
  if (!gs::SceneManager::IsRegistered("showcase")) content::RegisterShowcaseScene();
  auto engine = std::make_unique<gs::Engine>(gs::EngineConfig{1, w, h});
  engine->scenes().LoadScene("showcase");
  for (int i = 0; i < 60; ++i) engine->Frame({}, kStep);
  return engine;
}

void BM_ExtractShowcaseFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto owned = SettledShowcase(w, h);
  gs::Engine& engine = *owned;
  gs::FrameData frame;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Frame({}, kStep);
    state.ResumeTiming();
    gs::ExtractFrame(engine, w, h, frame);
    benchmark::DoNotOptimize(frame.meshes.data());
  }
  state.counters["meshDraws"] = static_cast<double>(frame.meshes.size());
  state.counters["uiQuads"] = static_cast<double>(frame.lists.ui.size());
  state.counters["billboards"] = static_cast<double>(frame.lists.billboards.size());
}
BENCHMARK(BM_ExtractShowcaseFrame)->Args({540, 960})->Unit(benchmark::kMicrosecond);

void BM_CollectShowcaseDrawLists(benchmark::State& state) {
  auto engine = SettledShowcase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  gs::DrawLists lists;
  for (auto _ : state) {
    state.PauseTiming();
    engine->Frame({}, kStep);
    state.ResumeTiming();
    engine->Service<gs::DrawListService>().Collect(lists);
    benchmark::DoNotOptimize(lists.ui.data());
  }
}
BENCHMARK(BM_CollectShowcaseDrawLists)->Args({540, 960})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
