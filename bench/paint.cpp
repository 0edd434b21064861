// Paint service speed on a life-size head: a 10,000-triangle mesh about 0.2 units wide with a
// 1024 x 1024 texture. Building the texel map, one stamp plus the change counter's update at the
// game's brush sizes, the counter's incremental update alone, and a full recount for contrast.
#include "platform/paint/paint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/paint/texel_map_build.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/raycast.h"
#include "platform/render/renderers.h"
#include "tests/platform/paint_shapes.h"

namespace gs {
namespace {

constexpr int kTexture = 1024;

MeshPtr Head() {
  static MeshPtr head = paint_test::MakeSphere(0.1f, 100, 50, 1.0f);  // 10,000 triangles
  return head;
}

TexturePtr Design(std::uint8_t tone) {
  auto t = std::make_shared<Texture>("design", kTexture, kTexture);
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x)
      t->pixels()[static_cast<std::size_t>(y * kTexture + x)] =
          Rgba8{static_cast<std::uint8_t>(x / 4), tone, static_cast<std::uint8_t>(y / 4), 255};
  return t;
}

// A scene with the head, a painter in the texture blend mode and a counter on the face area.
struct HeadScene {
  HeadScene() {
    Log::MuteStderr(true);
    SceneManager::Register("bench-head", [this] {
      auto& head = engine.CreateObject("Head");
      auto& r = head.AddComponent<MeshRenderer>();
      r.mesh = Head();
      r.materials = {MakeMaterial(
          "skin", glm::vec4(1),
          std::make_shared<Texture>("skin", kTexture, kTexture, Rgba8{230, 190, 170, 255}))};
      paintable = &head.AddComponent<PaintableTexture>();
      head.AddComponent<MeshCollider>().mesh = Head();
      painter = &engine.CreateObject("painter").AddComponent<SpherePainter>();
      painter->opacity = 0.5f;
      painter->scale = {1, 1, 10};
      painter->blendMode = {BlendModeKind::Texture, designA};
      auto mask = std::make_shared<Texture>("face", kTexture, kTexture, Rgba8{0, 0, 0, 255});
      for (int y = kTexture * 3 / 10; y < kTexture * 8 / 10; ++y)
        for (int x = kTexture * 6 / 10; x < kTexture * 9 / 10; ++x)
          mask->pixels()[static_cast<std::size_t>(y * kTexture + x)] = Rgba8{255, 255, 255, 255};
      counter = &engine.CreateObject("target").AddComponent<ChangeCounter>(paintable);
      counter->mask = mask;
    });
    engine.scenes().LoadScene("bench-head");
    // Scattered stamp centres: vertices on the front of the face, painted from the front (+z).
    for (const glm::vec3& p : Head()->positions)
      if (p.z < -0.06f && std::abs(p.y) < 0.09f) scattered.push_back(p);
    std::mt19937 rng(5);
    std::shuffle(scattered.begin(), scattered.end(), rng);
  }
  // Stamp centres of strokes across the face, row after row, spaced as the screen-hit input
  // spaces them (a quarter of the radius): where rays from the front hit the head.
  void MakeStrokes(float radius) {
    strokes.clear();
    float step = 0.25f * radius;
    bool leftToRight = true;
    for (float y = -0.08f; y <= 0.08f; y += radius) {
      for (float s = -0.07f; s <= 0.07f; s += step) {
        float x = leftToRight ? s : -s;
        RaycastHit hit;
        if (Physics::Raycast(Ray{{x, y, -1.0f}, {0, 0, 1}}, hit, 10.0f))
          strokes.push_back(hit.point);
      }
      leftToRight = !leftToRight;
    }
  }
  // Paints stamp I of the given centres; the design flips every pass over them so stamps keep
  // changing texels.
  PaintResult Stamp(const std::vector<glm::vec3>& centres, std::size_t i) {
    painter->blendMode.texture = (i / centres.size()) % 2 ? designB : designA;
    return painter->PaintAt(centres[i % centres.size()], {0, 0, 1});
  }
  PaintResult Stamp(std::size_t i) { return Stamp(strokes.empty() ? scattered : strokes, i); }
  TexturePtr designA = Design(40);
  TexturePtr designB = Design(220);
  Engine engine;
  PaintableTexture* paintable = nullptr;
  SpherePainter* painter = nullptr;
  ChangeCounter* counter = nullptr;
  std::vector<glm::vec3> scattered;
  std::vector<glm::vec3> strokes;
};

void BM_BuildTexelMap(benchmark::State& state) {
  auto head = Head();
  std::size_t points = 0;
  for (auto _ : state) {
    auto map = TexelMap::Build(*head, {}, kTexture, kTexture, 2);
    points = map->size();
    benchmark::DoNotOptimize(map);
  }
  state.counters["triangles"] = static_cast<double>(head->triangleCount());
  state.counters["texels"] = static_cast<double>(points);
}
BENCHMARK(BM_BuildTexelMap)->Unit(benchmark::kMillisecond);

// The same map built a step at a time, as a loading scene does: the longest step is what one
// frame of a level change pays.
void BM_TexelMapLongestStep(benchmark::State& state) {
  auto head = Head();
  double longest = 0;
  int steps = 0;
  for (auto _ : state) {
    TexelMapBuild build(head, {}, kTexture, kTexture, 2);
    steps = 0;
    bool done = false;
    while (!done) {
      auto start = std::chrono::steady_clock::now();
      done = build.Step();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
      ++steps;
    }
    benchmark::DoNotOptimize(build.map());
  }
  state.counters["longest_step_ms"] = longest;
  state.counters["steps"] = steps;
}
BENCHMARK(BM_TexelMapLongestStep)->Unit(benchmark::kMillisecond);

// Runs STAMP(i) for stamp i of the benchmark and counts what the stamps changed and tested;
// the counter must then agree with a full recount.
template <class Stamp>
void RunStamps(benchmark::State& state, HeadScene& scene, Stamp&& stamp) {
  std::size_t i = 0;
  double changed = 0, tested = 0;
  const StampTileCounts tilesBefore = StampTilesOfThisThread();
  for (auto _ : state) {
    PaintResult r = stamp(i++);
    changed += r.changed;
    tested += r.tested;
  }
  const StampTileCounts tiles = StampTilesOfThisThread();
  const double stamps = static_cast<double>(i);
  state.counters["changed/stamp"] = changed / stamps;
  state.counters["tested/stamp"] = tested / stamps;
  // The tiles a stamp met and those of them it unpacked (not kept from the stamps before).
  state.counters["tiles/stamp"] = static_cast<double>(tiles.met - tilesBefore.met) / stamps;
  state.counters["unpacked/stamp"] =
      static_cast<double>(tiles.unpacked - tilesBefore.unpacked) / stamps;
  if (scene.counter->count() != scene.counter->FullCount())
    state.SkipWithError("incremental count differs from a full recount");
}

// One stamp plus the counter's update, along strokes across the face, with the painting
// stages' brush: radius arg / 10000, scale (1, 1, 10), opacity 0.5, texture blend mode.
void BM_StrokeStamp(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = static_cast<float>(state.range(0)) / 10000.0f;
  scene.MakeStrokes(scene.painter->radius);
  RunStamps(state, scene, [&](std::size_t i) { return scene.Stamp(i); });
}
BENCHMARK(BM_StrokeStamp)->Arg(75)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

// What a painting stage's autoplay does: the stage's brush (hardness 0.3) back and forth over the
// same strokes with one design, so most texels a stamp meets already show it and few change.
// Radius arg / 10000: 75 the face brush, 250 the wide one (on the body it meets some 65 tiles).
void BM_StrokeRepaint(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = static_cast<float>(state.range(0)) / 10000.0f;
  scene.painter->hardness = 0.3f;
  scene.MakeStrokes(scene.painter->radius);
  RunStamps(state, scene, [&](std::size_t i) {
    return scene.painter->PaintAt(scene.strokes[i % scene.strokes.size()], {0, 0, 1});
  });
}
BENCHMARK(BM_StrokeRepaint)->Arg(75)->Arg(250)->Unit(benchmark::kMicrosecond);

// The same brushes at scattered places (no stroke: every stamp starts with cold caches).
void BM_ScatteredStamp(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = static_cast<float>(state.range(0)) / 10000.0f;
  std::size_t i = 0;
  double changed = 0;
  for (auto _ : state) changed += scene.Stamp(i++).changed;
  state.counters["changed/stamp"] = changed / static_cast<double>(i);
}
BENCHMARK(BM_ScatteredStamp)->Arg(75)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

// The spray stage's brush along strokes: radius 0.05, scale (3, 3, 3), opacity 0.1.
void BM_StrokeSpray(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = 0.05f;
  scene.painter->scale = {3, 3, 3};
  scene.painter->opacity = 0.1f;
  scene.MakeStrokes(0.05f);
  RunStamps(state, scene, [&](std::size_t i) { return scene.Stamp(i); });
}
BENCHMARK(BM_StrokeSpray)->Unit(benchmark::kMicrosecond);

// A colour brush (no design) along strokes, the colour changing every pass over them: radius
// arg 0 / 10000, a soft edge (hardness 0.3) or, with arg 1 set, a hard one.
void BM_StrokeColour(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = static_cast<float>(state.range(0)) / 10000.0f;
  scene.painter->hardness = state.range(1) ? 1.0f : 0.3f;
  scene.painter->blendMode = {BlendModeKind::Alpha, nullptr};
  scene.MakeStrokes(scene.painter->radius);
  RunStamps(state, scene, [&](std::size_t i) {
    scene.painter->color = (i / scene.strokes.size()) % 2 ? glm::vec4(0.9f, 0.3f, 0.5f, 1.0f)
                                                          : glm::vec4(0.2f, 0.6f, 0.9f, 1.0f);
    return scene.painter->PaintAt(scene.strokes[i % scene.strokes.size()], {0, 0, 1});
  });
}
BENCHMARK(BM_StrokeColour)
    ->Args({75, 0})
    ->Args({250, 0})
    ->Args({250, 1})
    ->Unit(benchmark::kMicrosecond);

// The counter's share of a stamp of radius arg/10000: its update from that stamp's changes.
void BM_CounterIncremental(benchmark::State& state) {
  HeadScene scene;
  scene.painter->radius = static_cast<float>(state.range(0)) / 10000.0f;
  scene.MakeStrokes(scene.painter->radius);
  // Record the changes of one stamp in the middle of a stroke.
  std::vector<TexelChange> changes;
  for (std::size_t i = 0; i < 40; ++i) scene.Stamp(i);
  auto& buffer = scene.engine.Service<PaintService>().changeBuffer();
  scene.Stamp(40);
  changes = buffer;
  for (auto _ : state) scene.counter->OnStamp(changes);
  state.counters["changes"] = static_cast<double>(changes.size());
}
BENCHMARK(BM_CounterIncremental)->Arg(75)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CounterFullRecount(benchmark::State& state) {
  HeadScene scene;
  for (std::size_t i = 0; i < 64; ++i) scene.Stamp(i);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = scene.counter->FullCount());
  state.counters["count"] = n;
}
BENCHMARK(BM_CounterFullRecount)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
