// What building the streamer's meshes costs: each of the face (with its blend shapes and lashes),
// eyes, hair (with its locks) and body (with the hands), and the whole set as a level's first
// build pays for it. The first run of "AllFirstTime" includes the one-off tables behind the
// shapes (eye frames, the torso's arc-length profile, the arm's frames).
#include <benchmark/benchmark.h>

#include "content/character/character_meshes.h"

namespace {

void BM_StreamerMeshes_AllFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(content::character::MakeFaceMesh());
    benchmark::DoNotOptimize(content::character::MakeEyesMesh());
    benchmark::DoNotOptimize(content::character::MakeHairMesh());
    benchmark::DoNotOptimize(content::character::MakeBodyMesh());
  }
}
BENCHMARK(BM_StreamerMeshes_AllFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

template <gs::MeshPtr (*Make)()>
void BM_StreamerMesh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Make());
  const gs::MeshPtr mesh = Make();
  state.counters["vertices"] = static_cast<double>(mesh->positions.size());
  state.counters["triangles"] = static_cast<double>(mesh->indices.size() / 3);
}
BENCHMARK(BM_StreamerMesh<content::character::MakeFaceMesh>)
    ->Name("BM_StreamerMesh/Face")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamerMesh<content::character::MakeEyesMesh>)
    ->Name("BM_StreamerMesh/Eyes")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamerMesh<content::character::MakeHairMesh>)
    ->Name("BM_StreamerMesh/Hair")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamerMesh<content::character::MakeBodyMesh>)
    ->Name("BM_StreamerMesh/Body")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
