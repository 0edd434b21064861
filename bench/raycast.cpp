// Ray casts against a 20,480-triangle mesh collider (an icosphere subdivided five times): tree
// build time, a cast through the tree alone, a full Physics::Raycast on a turned and scaled
// object, and brute force for scale.
#include "platform/physics/raycast.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/triangle_bvh.h"

namespace {

// Each pass turns every triangle into four, so s passes give 20 * 4^s triangles: 20 * 4^5 = 20,480
// for the five used here. Vertices are pushed out to radius 1 as they are made; UVs and normals
// are filled in only once the final positions are known.
gs::MeshPtr Icosphere(int subdivisions) {
  auto mesh = std::make_shared<gs::Mesh>();
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& v : p) v = glm::normalize(v);
  std::vector<std::uint32_t> idx = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                    1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                    3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                    4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
  for (int s = 0; s < subdivisions; ++s) {
    // Every edge of a level is split in two, so no vertex pair recurs in the next level and each
    // pass can start with an empty map.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
    auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
      // Two triangles sharing an edge may name its ends in opposite order; sorting the pair gives
      // both the same key, so (5, 0) finds the midpoint made for (0, 5) and the mesh stays welded.
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      p.push_back(glm::normalize(p[a] + p[b]));
      auto i = static_cast<std::uint32_t>(p.size() - 1);
      mid.emplace(key, i);
      return i;
    };
    std::vector<std::uint32_t> next;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      std::uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
      std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      // Three corner triangles and the middle one, each listed in the parent's winding order so
      // that all faces keep the same orientation.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    idx = std::move(next);
  }
  mesh->positions = p;
  mesh->indices = idx;
  // Longitude and latitude scaled to 0..1: the point (1, 0, 0) gets (0.5, 0.5), and y = 1 gets v =
  // 1.
  for (const auto& v : p)
    mesh->uvs.push_back(
        {0.5f + std::atan2(v.z, v.x) / 6.2831853f, 0.5f + std::asin(v.y) / 3.14159265f});
  mesh->RecalculateNormals();
  return mesh;
}

const gs::MeshPtr& SphereMesh() {
  // Built on the first call and shared from then on; the benchmarks reach it before their timed
  // loops.
  static gs::MeshPtr mesh = Icosphere(5);
  return mesh;
}

// Rays from a sphere of radius 3 aimed at points inside the unit sphere: every one hits.
std::vector<gs::Ray> HittingRays(std::size_t n, float targetRadius = 0.9f) {
  // The fixed seed gives the benchmarks that ask for the same count and radius the same rays, so
  // their times can be compared.
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<gs::Ray> rays;
  while (rays.size() < n) {
    glm::vec3 a(u(gen), u(gen), u(gen)), b(u(gen), u(gen), u(gen));
    // Rejecting points outside the unit ball keeps directions and targets evenly spread instead of
    // favouring the cube's corners; the lower bound on a keeps the normalize below away from zero
    // length.
    if (glm::length(a) < 0.1f || glm::length(a) > 1 || glm::length(b) > 1) continue;
    glm::vec3 origin = glm::normalize(a) * 3.0f;
    rays.push_back({origin, glm::normalize(b * targetRadius - origin)});
  }
  return rays;
}

void BM_BuildTree20k(benchmark::State& state) {
  const gs::Mesh& mesh = *SphereMesh();
  for (auto _ : state) {
    gs::TriangleBvh bvh(mesh);
    benchmark::DoNotOptimize(bvh.nodeCount());
  }
  // One more tree, built outside the timed loop, just to read the counters from.
  gs::TriangleBvh bvh(mesh);
  state.counters["triangles"] = static_cast<double>(bvh.triangleCount());
  state.counters["nodes"] = static_cast<double>(bvh.nodeCount());
  state.counters["depth"] = bvh.depth();
}
BENCHMARK(BM_BuildTree20k)->Unit(benchmark::kMillisecond);

void BM_TreeCast20k(benchmark::State& state) {
  gs::TriangleBvh bvh(*SphereMesh());
  auto rays = HittingRays(4096);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask wraps the index and works because 4096 is a power of two: 4095 is followed by 0.
    // Change the ray count and the mask together.
    const gs::Ray& r = rays[i++ & 4095];
    gs::TriangleRayHit hit;
    hits += bvh.Intersect(r.origin, r.direction, 1000.0f, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TreeCast20k);

void BM_TreeCastMissing20k(benchmark::State& state) {
  gs::TriangleBvh bvh(*SphereMesh());
  auto rays = HittingRays(4096, 1.0f);
  // Together the two loops turn a ray from (3, 0, 0) heading -x into one from (-0.9, 0, 0) heading
  // +x, which crosses nearly the whole inside before it reaches the surface.
  for (auto& r : rays) r.direction = -r.direction;   // pointing away, through the bounds corner
  for (auto& r : rays) r.origin = -r.origin * 0.3f;  // start inside, leave through the surface
  std::size_t i = 0;
  for (auto _ : state) {
    const gs::Ray& r = rays[i++ & 4095];
    gs::TriangleRayHit hit;
    benchmark::DoNotOptimize(bvh.Intersect(r.origin, r.direction, 1000.0f, hit));
  }
}
BENCHMARK(BM_TreeCastMissing20k);

// The whole query: registry walk, world-to-local matrix, tree, hit back to world with UV.
void BM_PhysicsRaycastMesh20k(benchmark::State& state) {
  gs::Engine engine;
  // The callback captures nothing and finds the engine through Engine::Current(), so an engine
  // must exist by the time the scene is loaded.
  gs::SceneManager::Register("bench-raycast", [] {
    gs::Object& o = gs::Engine::Current().CreateObject("sphere");
    o.transform().SetLocalEulerAngles({10, 35, 0});
    // Scaled to radius 1.5, the sphere still lies inside the radius 3 where the rays start and
    // still encloses their targets.
    o.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    o.AddComponent<gs::MeshCollider>().mesh = SphereMesh();
    for (int k = 0; k < 10; ++k) {  // a few other colliders off to the side
      gs::Object& b = gs::Engine::Current().CreateObject("ball");
      b.transform().SetLocalPosition({10.0f + 2.0f * static_cast<float>(k), 0, 0});
      b.AddComponent<gs::SphereCollider>();
    }
  });
  engine.scenes().LoadScene("bench-raycast");
  auto rays = HittingRays(4096);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    gs::RaycastHit hit;
    hits += gs::Physics::Raycast(rays[i++ & 4095], hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastMesh20k);

void BM_BruteForce20k(benchmark::State& state) {
  const gs::Mesh& mesh = *SphereMesh();
  auto rays = HittingRays(4096);
  std::size_t i = 0;
  for (auto _ : state) {
    const gs::Ray& r = rays[i++ & 4095];
    float best = 1000.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const glm::vec3& p0 = mesh.positions[mesh.indices[t]];
      float d, u, v;
      // A hit overwrites best without a comparison, so ending with the nearest one relies on best
      // also being passed in as the distance limit.
      if (gs::IntersectTriangle(r.origin, r.direction, p0, mesh.positions[mesh.indices[t + 1]] - p0,
                                mesh.positions[mesh.indices[t + 2]] - p0, best, false, d, u, v))
        best = d;
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_BruteForce20k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
