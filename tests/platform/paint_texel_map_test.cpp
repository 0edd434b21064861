// Texel maps: which texels a mesh covers and where, island padding, and the grid query.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <set>
#include <stdexcept>

#include "paint_shapes.h"
#include "platform/paint/stamp.h"
#include "platform/paint/texel_map.h"

namespace gs {
namespace {
using paint_test::MakePlane;
using paint_test::MakeSphere;

TEST(TexelMapTest, PlaneMapsEveryTexelToItsSurfacePoint) {
  auto plane = MakePlane();
  auto map = TexelMap::Build(*plane, {}, 32, 16, 2);
  ASSERT_EQ(map->coveredTexels(), 32 * 16);
  EXPECT_EQ(map->paddedTexels(), 0);
  std::set<int> seen;
  auto points = map->Points();
  const auto normals = map->Normals();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TexelPoint& p = points[i];
    seen.insert(p.y * 32 + p.x);
    glm::vec3 expected((p.x + 0.5f) / 32 - 0.5f, (p.y + 0.5f) / 16 - 0.5f, 0);
    EXPECT_NEAR(glm::length(p.position - expected), 0, 1e-5f) << p.x << "," << p.y;
    glm::vec3 n = normals[i].Unpack();
    EXPECT_NEAR(n.z, -1.0f, 1e-2f);
  }
  EXPECT_EQ(seen.size(), 32u * 16u);  // each texel once
}

TEST(TexelMapTest, PaddingGrowsAnIslandByAFewTexelsWithItsNeighboursPoints) {
  // One triangle covering the lower-left half of the UV square.
  Mesh m;
  m.name = "half";
  m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m.uvs = {{0, 0}, {0, 1}, {1, 0}};
  m.indices = {0, 1, 2};
  const int size = 64;
  for (int padding : {0, 1, 3}) {
    auto map = TexelMap::Build(m, {}, size, size, padding);
    int covered = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) covered += (x + 0.5f) + (y + 0.5f) <= size;
    EXPECT_EQ(map->coveredTexels(), covered);
    for (const TexelPoint& p : map->Points()) {
      // Distance (in texels) outside the hypotenuse x + y = size.
      float outside = ((p.x + 0.5f) + (p.y + 0.5f) - size) / std::sqrt(2.0f);
      EXPECT_LE(outside, padding * std::sqrt(2.0f) + 1e-3f);
      // A padding texel carries a point of the island within `padding` texels of its own.
      glm::vec3 own((p.x + 0.5f) / size, (p.y + 0.5f) / size, 0);
      EXPECT_LE(glm::length(p.position - own), (padding + 0.01f) * std::sqrt(2.0f) / size);
    }
    if (padding > 0) {
      EXPECT_GT(map->paddedTexels(), padding * (size - 2));
      // Every texel next to the island is padded.
      std::set<int> mapped;
      for (const TexelPoint& p : map->Points()) mapped.insert(p.y * size + p.x);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          bool inside = (x + 0.5f) + (y + 0.5f) <= size;
          bool besideInside = (x - 0.5f) + (y + 0.5f) <= size || (x + 0.5f) + (y - 0.5f) <= size;
          if (!inside && besideInside) {
            EXPECT_TRUE(mapped.count(y * size + x)) << x << "," << y;
          }
        }
    } else {
      EXPECT_EQ(map->paddedTexels(), 0);
    }
  }
}

TEST(TexelMapTest, OnlyTheRequestedSubMeshesAreMapped) {
  // Two quads, one per sub-mesh, both covering all UVs: mapping only the second one gives its
  // positions.
  auto a = MakePlane(glm::vec3(-2, 0, 0));
  auto b = MakePlane(glm::vec3(2, 0, 0));
  Mesh both = *a;
  for (auto i : b->indices) both.indices.push_back(i + 4);
  both.positions.insert(both.positions.end(), b->positions.begin(), b->positions.end());
  both.normals.insert(both.normals.end(), b->normals.begin(), b->normals.end());
  both.uvs.insert(both.uvs.end(), b->uvs.begin(), b->uvs.end());
  both.subMeshes = {{0, 6}, {6, 6}};
  std::vector<Mesh::SubMesh> second = {both.subMesh(1)};
  auto map = TexelMap::Build(both, second, 8, 8, 0);
  ASSERT_EQ(map->coveredTexels(), 64);
  for (const TexelPoint& p : map->Points()) EXPECT_GT(p.position.x, 1.0f);
}

TEST(TexelMapTest, BadInputIsAnErrorNamingTheMesh) {
  auto plane = MakePlane();
  Mesh noUvs = *plane;
  noUvs.name = "bald";
  noUvs.uvs.clear();
  try {
    TexelMap::Build(noUvs, {}, 8, 8, 2);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'bald'"), std::string::npos) << e.what();
  }
  EXPECT_THROW(TexelMap::Build(*plane, {}, 0, 8, 2), std::invalid_argument);
  EXPECT_THROW(TexelMap::Build(*plane, {}, 8, -1, 2), std::invalid_argument);
}

// The grid must hand out every point inside an ellipsoid, whatever its size and orientation.
TEST(TexelMapTest, GridQueryFindsEveryPointInsideRandomEllipsoids) {
  auto head = MakeSphere(0.1f, 48, 24, 1.0f);
  auto map = TexelMap::Build(*head, {}, 256, 256, 2);
  // A point's texel found from its index is the one the walk over the tiles finds, and no texel
  // is mapped twice.
  {
    const auto points = map->Points();
    ASSERT_EQ(points.size(), map->size());
    std::set<std::uint32_t> texels;
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(map->texel(i), static_cast<std::uint32_t>(points[i].y) << 16 | points[i].x) << i;
      texels.insert(map->texel(i));
    }
    EXPECT_EQ(texels.size(), points.size());
    // Walking the tiles a third at a time meets the same points, in the same order, with the
    // normals a point's index finds.
    const std::size_t tiles = map->tiles().size(), third = (tiles + 2) / 3;
    std::size_t next = 0;
    for (std::size_t first = 0; first < tiles; first += third)
      map->ForEachPoint(first, first + third,
                        [&](int x, int y, const glm::vec3& position, PackedNormal normal) {
                          ASSERT_LT(next, points.size());
                          const PackedNormal expected = map->normal(next);
                          EXPECT_EQ(x, points[next].x) << next;
                          EXPECT_EQ(y, points[next].y) << next;
                          EXPECT_EQ(position, points[next].position) << next;
                          EXPECT_EQ(glm::ivec3(normal.x, normal.y, normal.z),
                                    glm::ivec3(expected.x, expected.y, expected.z))
                              << next;
                          ++next;
                        });
    EXPECT_EQ(next, points.size());
  }
  const auto all = map->Points();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> radius(0.002f, 0.06f);
  std::uniform_real_distribution<float> stretch(0.5f, 10.0f);
  for (int trial = 0; trial < 200; ++trial) {
    glm::vec3 centre = glm::vec3(unit(rng), unit(rng), unit(rng)) * 0.12f;
    glm::quat rot = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
    glm::vec3 radii = radius(rng) * glm::vec3(1.0f, stretch(rng) * 0.3f, stretch(rng));
    // An object transform with rotation and non-uniform scale.
    glm::mat4 localToWorld = glm::mat4_cast(glm::normalize(glm::quat(1, 0.3f, 0.2f, 0.1f)));
    localToWorld = glm::scale(localToWorld, glm::vec3(1.0f, 1.3f, 0.8f));
    localToWorld[3] = glm::vec4(0.01f, -0.02f, 0.03f, 1.0f);
    StampShape shape = MakeStampShape(localToWorld, centre, rot, radii);
    ASSERT_TRUE(shape.valid);
    std::vector<bool> candidate(map->size(), false);
    map->ForEachCandidateRun(shape.unitFromLocal, shape.localFromUnit, shape.centre,
                             [&](std::uint32_t b, std::uint32_t e, const TexelTile&) {
                               for (auto i = b; i < e; ++i) candidate[i] = true;
                             });
    int inside = 0, tested = 0;
    for (std::size_t i = 0; i < map->size(); ++i) {
      glm::vec3 world = glm::vec3(localToWorld * glm::vec4(all[i].position, 1.0f));
      glm::vec3 q = glm::transpose(glm::mat3_cast(rot)) * (world - centre) / radii;
      tested += candidate[i];
      if (glm::dot(q, q) < 0.999f) {
        ++inside;
        ASSERT_TRUE(candidate[i]) << "trial " << trial << " point " << i;
      }
    }
    // The query is selective: it never hands out the whole map for a small brush.
    if (inside > 0 && radii.z < 0.05f) {
      EXPECT_LT(tested, static_cast<int>(candidate.size()) / 2);
    }
  }
}

}  // namespace
}  // namespace gs
