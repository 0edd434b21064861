// Showcase frame costs: the CPU part of a frame (engine frame with its widgets, particles, camera
// rig and blend-shape deformation, plus collecting the draw lists), and, in builds that link the
// desktop library (GS_HAS_DESKTOP), whole offscreen frames under the GL renderer at the phone
// sizes 540x960 and 1080x1920.
#include <benchmark/benchmark.h>

#include "content/showcase/showcase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderers.h"

#ifdef GS_HAS_DESKTOP
#include "platform/backend/offscreen/offscreen.h"
#endif

namespace {

constexpr double kStep = 1.0 / 60.0;

std::unique_ptr<gs::Engine> StartShowcase(int width, int height) {
  gs::Log::MuteStderr(true);
  if (!gs::SceneManager::IsRegistered("showcase")) content::RegisterShowcaseScene();
  auto engine = std::make_unique<gs::Engine>(gs::EngineConfig{1, width, height});
  engine->scenes().LoadScene("showcase");
  for (int i = 0; i < 60; ++i) engine->Frame({}, kStep);
  return engine;
}

// What a desktop frame costs before any GL call: the engine frame, the deformed head and the
// draw lists the renderer would take.
void BM_ShowcaseCpuFrame(benchmark::State& state) {
  auto engine = StartShowcase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  gs::DrawLists lists;
  std::size_t quads = 0;
  for (auto _ : state) {
    engine->Frame({}, kStep);
    for (gs::MeshRenderer* r : engine->FindObjectsOfType<gs::MeshRenderer>())
      benchmark::DoNotOptimize(r->drawnMesh());
    engine->Service<gs::DrawListService>().Collect(lists);
    quads = lists.ui.size();
  }
  state.counters["uiQuads"] = static_cast<double>(quads);
  state.counters["billboards"] = static_cast<double>(lists.billboards.size());
}
BENCHMARK(BM_ShowcaseCpuFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

#ifdef GS_HAS_DESKTOP
// A whole frame: the CPU part, then rendering offscreen and waiting for the GPU (a 4x4 read-back
// makes the driver finish the frame, so the time is the real frame time).
void BM_ShowcaseOffscreenFrame(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto engine = StartShowcase(w, h);
  std::string error;
  auto target = gs::OffscreenTarget::Create(w, h, &error);
  if (!target) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    engine->Frame({}, kStep);
    target->Render(*engine);
    target->renderer().ReadPixels(pixels, 4, 4);
  }
  state.counters["drawCalls"] = target->renderer().stats().drawCalls;
}
BENCHMARK(BM_ShowcaseOffscreenFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
