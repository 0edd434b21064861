// The generated art a level scene draws the first time it is built: each set's wall, the hair and
// the bare body under the top of each scene, and all the looks the shipped levels name (with the
// stage mask of each). Each is drawn anew every iteration (a fresh colouring, or nothing kept).
//
//   taskset -c 3 ./build/bench_level_art
//
// Measured on the development machine, one core, before the walls worked out their noise a row
// at a time and after: walls 27.5 / 22.1 / 48.1 / 11.4 / 39.1 / 9.1 ms (Tutorial1 .. Level4)
// to 12.9 / 10.1 / 11.4 / 9.1 / 16.5 / 4.4 ms; hair 4.4 ms, body under a top 12.5-13 ms (both
// unchanged); the 33 shipped looks 146 ms to 134 ms; their masks 70 ms. With the strands' and
// the top's work kept from the first hair and top of a run (on a busier machine): hair 6.9 ms to
// 1.9 ms, body under a top 19.6 ms to 3.5 ms. Unpacking the bare face and body (one core of
// cores 7-9, runs interleaved, median of 3) before and after a run of 16 texels was unpacked at
// once: face 2.65 ms to 0.34 ms, body 0.35 ms to 0.15 ms (1.42 MB and 0.12 MB packed).
// Before and after the chart walkers read the surface grid a row at a time, a mask asked whether a
// texel changes before its zone, the top's plain texels were mixed four at a time and looks and
// masks were kept for the levels coming back round (core 5 of a noisy machine, runs interleaved,
// median of 3): body under a top 2.29 to 1.66 ms; the 33 shipped looks drawn 325 to 282 ms, found
// kept 76 ms (25 of them kept, 2.6 MB, the others drawn); their masks made 121 to 99 ms (the
// earlier figure also drew the body chart again for each body mask), found kept 28.5 ms; hair 2.4
// to 2.5 ms (noise: its instructions went down by a sixth).
// Before and after the walls were drawn a band at a time with their props and their background
// a row at a time, in instructions (callgrind, the 300 s headless autoplay, DrawWallTextureStep
// with all it calls, six walls): 1.78 G to 0.71 G, of which packing the wall drawn before takes
// 171 M both times; a wall's longest step but the first (BM_WallSteps' counters time them)
// was its props step, 51-111 M, and is now a band of the neon studio's star sign, 29 M.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "content/art/hud_art.h"
#include "content/art/room_art.h"
#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/content.h"
#include "content/procedural/pixels.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/scene_look.h"
#include "platform/services/paths.h"

namespace {

const content::SceneLook& Look(std::int64_t i) {
  return content::SceneLooks()[static_cast<std::size_t>(i)];
}

// A colour a hair's breadth from C, so no cache has it.
glm::vec4 Fresh(glm::vec4 c, int n) {
  c.b += (c.b < 0.5f ? 1e-6f : -1e-6f) * static_cast<float>(n);
  return c;
}

void BM_Wall(benchmark::State& state) {
  const content::SceneLook& look = Look(state.range(0));
  state.SetLabel(look.name);
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        content::art::WallTexture(look.set, Fresh(look.wallBottom, ++n), look.wallTop, look.neon));
}
BENCHMARK(BM_Wall)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The same walls a step at a time, as a level build draws them: the longest step and the first
// (which also packs the wall drawn before it) as counters, in ms.
void BM_WallSteps(benchmark::State& state) {
  const content::SceneLook& look = Look(state.range(0));
  state.SetLabel(look.name);
  int n = 0;
  double longest = 0, first = 0;
  for (auto _ : state) {
    const glm::vec4 bottom = Fresh(look.wallBottom, ++n);
    for (int step = 0;; ++step) {
      const auto start = std::chrono::steady_clock::now();
      const bool done =
          content::art::DrawWallTextureStep(look.set, bottom, look.wallTop, look.neon);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (step == 0 ? first : longest) = std::max(step == 0 ? first : longest, ms);
      if (done) break;
    }
  }
  state.counters["firstMs"] = first;
  state.counters["longestOtherMs"] = longest;
}
BENCHMARK(BM_WallSteps)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Hair(benchmark::State& state) {
  auto hair = content::character::ParseLook(Look(state.range(0)).hair);
  state.SetLabel(Look(state.range(0)).hair);
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(content::character::HairTexture(Fresh(hair->root, ++n), hair->tips));
}
BENCHMARK(BM_Hair)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BodyUnderTop(benchmark::State& state) {
  content::character::BareFace();
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(content::character::BodyBaseTexture(Fresh(Look(0).top, ++n)));
}
BENCHMARK(BM_BodyUnderTop)->Unit(benchmark::kMillisecond);

// The bare face and the bare body unpacked from their packed rows into a buffer with room for
// them (as a texture drawn from them gets one): Arg 0 the face, 1 the body.
void BM_UnpackBare(benchmark::State& state) {
  const bool face = state.range(0) == 0;
  state.SetLabel(face ? "face" : "body");
  const content::PackedRows& packed =
      face ? content::character::BareFace() : content::character::BareBody();
  std::vector<gs::Rgba8> pixels;
  for (auto _ : state) {
    pixels.clear();
    packed.UnpackInto(pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["packedMB"] = static_cast<double>(packed.memoryBytes()) / 1e6;
}
BENCHMARK(BM_UnpackBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bare face and the bare body packed again from their pixels (as a drawn chart or wall is
// packed to be kept): Arg 0 the face, 1 the body.
void BM_PackBare(benchmark::State& state) {
  const bool face = state.range(0) == 0;
  state.SetLabel(face ? "face" : "body");
  const content::PackedRows& packed =
      face ? content::character::BareFace() : content::character::BareBody();
  std::vector<gs::Rgba8> pixels;
  packed.UnpackInto(pixels);
  for (auto _ : state) {
    const content::PackedRows again(pixels, packed.width());
    benchmark::DoNotOptimize(again.memoryBytes());
  }
}
BENCHMARK(BM_PackBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<std::string> ShippedLooks() {
  gs::Paths::SetResourceFolder(GS_SOURCE_RESOURCES);
  std::set<std::string> names;
  const int count = static_cast<int>(content::LevelAssetNames().size());
  for (int i = 0; i < count; ++i)
    for (const std::string& name : content::LookNamesOf(i))
      if (auto look = content::character::ParseLook(name);
          look && look->kind != content::character::ParsedLook::Kind::Hair)
        names.insert(name);
  return {names.begin(), names.end()};
}

// Every shipped look once (nothing is kept between iterations: no one holds them, and the kept
// looks are let go); Arg 1 found kept instead, as a level coming back round finds them.
void BM_ShippedLooks(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  state.SetLabel(kept ? "kept" : "drawn");
  const auto names = ShippedLooks();
  content::character::BareFace();
  const gs::TexturePtr body = content::character::BodyBaseTexture(Look(0).top);
  content::character::ForgetKeptLooksAndMasks();
  for (const std::string& name : names) content::character::LookTexture(name, Look(0).top);
  for (auto _ : state) {
    if (!kept) content::character::ForgetKeptLooksAndMasks();
    for (const std::string& name : names)
      benchmark::DoNotOptimize(content::character::LookTexture(name, Look(0).top));
  }
  state.counters["looks"] = static_cast<double>(names.size());
  state.counters["keptMB"] = static_cast<double>(content::character::KeptLookArt().bytes) / 1e6;
  state.counters["kept"] = static_cast<double>(content::character::KeptLookArt().count);
}
BENCHMARK(BM_ShippedLooks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The stage mask of the first design of every shipped look against the bare chart (the kept
// masks let go each iteration); Arg 1 found kept instead.
void BM_ShippedMasks(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  state.SetLabel(kept ? "kept" : "made");
  using namespace content::character;
  const auto names = ShippedLooks();
  std::vector<std::pair<ParsedLook, gs::TexturePtr>> looks;
  for (const std::string& name : names)
    looks.emplace_back(*ParseLook(name), LookTexture(name, Look(0).top));
  const gs::TexturePtr bareFace = FaceBaseTexture();
  const gs::TexturePtr body = BodyBaseTexture(Look(0).top);
  for (auto _ : state) {
    if (!kept) ForgetKeptLooksAndMasks();
    for (const auto& [look, texture] : looks) {
      if (look.layers.empty()) continue;
      const bool face = look.kind == ParsedLook::Kind::Face;
      benchmark::DoNotOptimize(StageMask(face ? Chart::Face : Chart::Body, look.layers[0].kind,
                                         face ? *bareFace : *body, *texture, 0.04f));
    }
  }
}
BENCHMARK(BM_ShippedMasks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The HUD's avatar icon for a scene's accent (each is kept for the run, so a fresh background a
// hair's breadth off makes a new one; a fixed count of them bounds what is kept).
void BM_AvatarIcon(benchmark::State& state) {
  const glm::vec4 accent = content::Mix(Look(state.range(0)).hudAccent, glm::vec4(1.0f), 0.35f);
  state.SetLabel(Look(state.range(0)).name);
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(content::art::AvatarIcon(content::Hex(0x7A3F2A), Fresh(accent, ++n)));
}
BENCHMARK(BM_AvatarIcon)->Arg(0)->Iterations(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
