// The triangle tree against brute force: over many random rays on random triangle soups, flat
// grids and degenerate inputs, the tree must find the same nearest hit as testing every triangle,
// and its occlusion query must say whether there is one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/physics/triangle_bvh.h"

namespace gs {
namespace {

// Uniform floats from the raw generator, so the cases are the same with every standard library.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : _gen(seed) {}
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(_gen() >> 8) * (1.0f / 16777216.0f);
  }
  glm::vec3 InBox(float half) {
    return {Uniform(-half, half), Uniform(-half, half), Uniform(-half, half)};
  }
  glm::vec3 OnSphere(float radius) {
    for (;;) {
      glm::vec3 p = InBox(1.0f);
      float l = glm::length(p);
      if (l > 0.1f && l <= 1.0f) return p * (radius / l);
    }
  }
  std::uint32_t Below(std::uint32_t n) { return _gen() % n; }

 private:
  std::mt19937 _gen;
};

struct Soup {
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  void Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
};

bool BruteForce(const Soup& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, bool cull,
                TriangleRayHit& hit) {
  float best = maxDistance;
  bool any = false;
  for (std::size_t t = 0; t < s.indices.size() / 3; ++t) {
    const glm::vec3& p0 = s.positions[s.indices[3 * t]];
    float dist, u, v;
    if (IntersectTriangle(o, d, p0, s.positions[s.indices[3 * t + 1]] - p0,
                          s.positions[s.indices[3 * t + 2]] - p0, best, cull, dist, u, v)) {
      best = dist;
      any = true;
      hit.triangle = static_cast<int>(t);
      hit.distance = dist;
      hit.u = u;
      hit.v = v;
    }
  }
  return any;
}

struct Ray3 {
  glm::vec3 origin, direction;
  float maxDistance;
};

// Compares tree and brute force on every ray; returns how many rays hit (so a case can check
// it really exercised hits and misses).
int ExpectSameAsBruteForce(const Soup& soup, const std::vector<Ray3>& rays) {
  TriangleBvh bvh(soup.positions, soup.indices);
  EXPECT_EQ(bvh.triangleCount(), static_cast<int>(soup.indices.size() / 3));
  int hits = 0;
  for (bool cull : {false, true}) {
    for (std::size_t i = 0; i < rays.size(); ++i) {
      const Ray3& r = rays[i];
      TriangleRayHit fast, slow;
      bool a = bvh.Intersect(r.origin, r.direction, r.maxDistance, fast, cull);
      bool b = BruteForce(soup, r.origin, r.direction, r.maxDistance, cull, slow);
      // The any-hit walk stops early but must answer as the nearest-hit one does.
      EXPECT_EQ(bvh.Occluded(r.origin, r.direction, r.maxDistance, cull), b)
          << "ray " << i << (cull ? " culled" : "") << " occlusion";
      EXPECT_EQ(a, b) << "ray " << i << (cull ? " culled" : "") << " o " << r.origin.x << ","
                      << r.origin.y << "," << r.origin.z << " d " << r.direction.x << ","
                      << r.direction.y << "," << r.direction.z;
      if (!a || !b) continue;
      ++hits;
      float tolerance = 1e-5f * std::max(1.0f, slow.distance);
      EXPECT_NEAR(fast.distance, slow.distance, tolerance) << "ray " << i;
      if (fast.triangle == slow.triangle) {
        EXPECT_FLOAT_EQ(fast.u, slow.u) << "ray " << i;
        EXPECT_FLOAT_EQ(fast.v, slow.v) << "ray " << i;
      }  // else a tie between neighbours: equal distance is all that counts
      if (::testing::Test::HasFailure()) return hits;  // one broken ray is enough to read
    }
  }
  return hits;
}

TEST(TriangleBvh, RandomSoupMatchesBruteForce) {
  Dice dice(7);
  Soup soup;
  for (int i = 0; i < 3000; ++i) {
    glm::vec3 c = dice.InBox(1.0f);
    float size = dice.Uniform(0.02f, 0.3f);
    soup.Add(c + dice.InBox(size), c + dice.InBox(size), c + dice.InBox(size));
  }
  std::vector<Ray3> rays;
  for (int i = 0; i < 3000; ++i) {
    glm::vec3 o = dice.OnSphere(3.0f);
    rays.push_back({o, glm::normalize(dice.InBox(1.0f) - o), 100.0f});  // aimed at the soup
  }
  for (int i = 0; i < 1000; ++i)  // from inside, any way, some cut short
    rays.push_back({dice.InBox(1.0f), dice.OnSphere(1.0f), dice.Uniform(0.0f, 2.0f)});
  for (int i = 0; i < 500; ++i)  // unnormalised directions
    rays.push_back({dice.OnSphere(4.0f), dice.InBox(5.0f), 10.0f});
  int hits = ExpectSameAsBruteForce(soup, rays);
  EXPECT_GT(hits, 2000);
  EXPECT_LT(hits, 2 * static_cast<int>(rays.size()));
}

TEST(TriangleBvh, FlatGridWithAxisAlignedAndGrazingRaysMatchesBruteForce) {
  // A 40 x 40 grid in z = 0: every box is flat, and axis-aligned rays divide by zero.
  Soup grid;
  constexpr int kN = 40;
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      glm::vec3 a(x, y, 0), b(x + 1, y, 0), c(x + 1, y + 1, 0), d(x, y + 1, 0);
      grid.Add(a, b, c);
      grid.Add(a, c, d);
    }
  Dice dice(11);
  std::vector<Ray3> rays;
  for (int i = 0; i < 2000; ++i) {
    glm::vec3 o(dice.Uniform(-1, kN + 1), dice.Uniform(-1, kN + 1), 0);
    // Straight down through cell interiors, on grid lines and through vertices.
    if (i % 4 == 1) o.x = std::floor(o.x);
    if (i % 4 == 2) o = glm::floor(o);
    o.z = i % 2 ? 5.0f : -5.0f;
    rays.push_back({o, {0, 0, i % 2 ? -1.0f : 1.0f}, 100.0f});
  }
  for (int i = 0; i < 1000; ++i) {
    glm::vec3 o(dice.Uniform(-5, kN + 5), dice.Uniform(-5, kN + 5), dice.Uniform(-3, 3));
    glm::vec3 target(dice.Uniform(0, kN), dice.Uniform(0, kN), 0);
    rays.push_back({o, target - o, 2.0f});
  }
  for (int i = 0; i < 200; ++i)  // lying in the plane: never a hit
    rays.push_back({{-1, dice.Uniform(0, kN), 0}, {1, 0, 0}, 100.0f});
  EXPECT_GT(ExpectSameAsBruteForce(grid, rays), 1500);
}

TEST(TriangleBvh, PilesOfEverySizeMatchBruteForce) {
  // Triangles stacked in one spot cannot split, so each pile ends in one leaf however many it
  // holds: small leaves keep their count in the node, larger ones beside the tree. Several piles
  // of each size, spread apart, so that the tree also has inner nodes above them.
  Dice dice(11);
  for (std::uint32_t size : {1u, 2u, 13u, 14u, 15u, 16u, 31u, 64u}) {
    SCOPED_TRACE(size);
    Soup soup;
    for (int pile = 0; pile < 9; ++pile) {
      const glm::vec3 c(static_cast<float>(pile % 3) * 2.0f - 2.0f,
                        static_cast<float>(pile / 3) * 2.0f - 2.0f, 0.0f);
      for (std::uint32_t i = 0; i < size; ++i)
        soup.Add(c + glm::vec3(-0.5f, -0.5f, 0), c + glm::vec3(0.5f, -0.5f, 0),
                 c + glm::vec3(0, 0.5f, 0));
    }
    std::vector<Ray3> rays;
    for (int i = 0; i < 400; ++i) {
      const glm::vec3 o = dice.OnSphere(6.0f);
      rays.push_back({o, dice.InBox(3.0f) * glm::vec3(1, 1, 0) - o, 100.0f});
    }
    EXPECT_GT(ExpectSameAsBruteForce(soup, rays), 40);
    // A pile's triangles are tied: the tree tests them in slot order and keeps the last.
    TriangleBvh bvh(soup.positions, soup.indices);
    TriangleRayHit hit;
    ASSERT_TRUE(bvh.Intersect({-2.0f, -2.0f, -1.0f}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.distance, 1.0f);
    EXPECT_LT(hit.triangle, static_cast<int>(size));
  }
}

TEST(TriangleBvh, MeshesOnEitherSideOfSixteenBitTrianglesMatchBruteForce) {
  // A tree numbers its slots' triangles in 16 bits up to 65536 triangles and in 32 above: a
  // bumpy sheet of each size, the last triangles (the highest numbers) hit as well.
  Dice dice(5);
  for (int rows : {128, 129}) {  // 2 x 256 x rows triangles: 65536, then 66048
    SCOPED_TRACE(rows);
    Soup sheet;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 256; ++x) {
        auto at = [](int i, int j) {
          return glm::vec3(i, j, 0.3f * std::sin(0.7f * static_cast<float>(i * j)));
        };
        sheet.Add(at(x, y), at(x + 1, y), at(x + 1, y + 1));
        sheet.Add(at(x, y), at(x + 1, y + 1), at(x, y + 1));
      }
    std::vector<Ray3> rays;
    for (int i = 0; i < 150; ++i) {
      const glm::vec3 target(dice.Uniform(0, 256), dice.Uniform(0, static_cast<float>(rows)), 0);
      const glm::vec3 o = target + glm::vec3(dice.InBox(20.0f).x, dice.InBox(20.0f).y, -10.0f);
      rays.push_back({o, target - o, 10.0f});
    }
    rays.push_back({{255.5f, static_cast<float>(rows) - 0.25f, -5.0f}, {0, 0, 1}, 10.0f});
    EXPECT_GT(ExpectSameAsBruteForce(sheet, rays), 100);
    TriangleBvh bvh(sheet.positions, sheet.indices);
    TriangleRayHit hit;
    ASSERT_TRUE(bvh.Intersect(rays.back().origin, rays.back().direction, 10.0f, hit));
    EXPECT_GE(hit.triangle, 2 * 256 * (rows - 1));
  }
}

TEST(TriangleBvh, DegenerateInputsStayCorrect) {
  Dice dice(3);
  std::vector<Ray3> rays;
  for (int i = 0; i < 500; ++i) {
    glm::vec3 o = dice.OnSphere(3.0f);
    rays.push_back({o, glm::normalize(dice.InBox(0.5f) - o), 100.0f});
  }

  Soup same;  // one triangle many times: nothing can split
  for (int i = 0; i < 200; ++i) same.Add({-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
  ExpectSameAsBruteForce(same, rays);

  Soup nested;  // sizes halving each time: splits peel off one triangle at a time
  for (int i = 0; i < 150; ++i) {
    float s = std::ldexp(1.0f, -i / 2);
    nested.Add({-s, -s, 0.001f * static_cast<float>(i)}, {s, -s, 0}, {0, s, 0});
  }
  TriangleBvh deep(nested.positions, nested.indices);
  EXPECT_LE(deep.depth(), TriangleBvh::kMaxDepth);
  ExpectSameAsBruteForce(nested, rays);

  Soup slivers;  // zero-area triangles and a real one behind them
  for (int i = 0; i < 50; ++i) slivers.Add({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  slivers.Add({-2, -2, 1}, {2, -2, 1}, {0, 2, 1});
  ExpectSameAsBruteForce(slivers, rays);

  TriangleBvh empty(std::span<const glm::vec3>{}, std::span<const std::uint32_t>{});
  TriangleRayHit hit;
  EXPECT_FALSE(empty.Intersect({0, 0, -1}, {0, 0, 1}, 10.0f, hit));
  EXPECT_FALSE(empty.Occluded({0, 0, -1}, {0, 0, 1}, 10.0f));
}

}  // namespace
}  // namespace gs
