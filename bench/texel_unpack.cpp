// Unpacking the tiles of the streamer's face and body texel maps (1024 x 1024, the size a level
// paints them at): every tile's quantised coordinates, or its normals and places, as a brush
// unpacks the tiles its tile cache lacks. Items are points, so the figures read as points a
// second whatever share of a map's tiles are full. Once over every tile, in instructions (face,
// body): positions 22.3 M, 25.7 M, normals and places 22.8 M, 27.0 M, where reading one field
// at a time took 70.7 M, 76.9 M and 71.3 M, 78.1 M; on one core here 3.4 ms, 3.7 ms and 3.3 ms,
// 4.7 ms against 5.8 ms, 6.3 ms and 5.4 ms, 7.6 ms (medians of three on a busy machine).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/character/character_meshes.h"
#include "platform/paint/texel_map.h"

namespace gs {
namespace {

const TexelMap& MapOf(int which) {
  static const auto face = TexelMap::Build(*content::character::FaceMesh(), {}, 1024, 1024, 2);
  static const auto body = TexelMap::Build(*content::character::BodyMesh(), {}, 1024, 1024, 2);
  return which == 0 ? *face : *body;
}

template <bool kPositions>
void BM_UnpackEveryTile(benchmark::State& state) {
  const TexelMap& map = MapOf(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "face" : "body");
  TexelMap::TilePoints points;
  for (auto _ : state) {
    for (const TexelTile& tile : map.tiles()) {
      if constexpr (kPositions)
        map.UnpackPositions(tile, points);
      else
        map.UnpackNormalsAndPlaces(tile, points);
      benchmark::DoNotOptimize(points);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(map.size()));
}

void BM_UnpackPositions(benchmark::State& state) {
  BM_UnpackEveryTile<true>(state);
}
void BM_UnpackNormalsAndPlaces(benchmark::State& state) {
  BM_UnpackEveryTile<false>(state);
}
BENCHMARK(BM_UnpackPositions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackNormalsAndPlaces)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
