// Texel maps: which texels a mesh covers and where, island padding, and the grid query.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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

// A tile's points made by hand: where it has points, and the quantised coordinates and normal of
// the point at each place.
struct HandTile {
  std::string name;
  std::function<bool(int x, int y)> has;
  std::function<glm::ivec3(int x, int y)> position;
  std::function<glm::ivec3(int x, int y)> normal;
};

TexelMap::TilePoints Points(const HandTile& hand) {
  TexelMap::TilePoints p;
  for (int y = 0; y < TexelMap::kTile; ++y)
    for (int x = 0; x < TexelMap::kTile; ++x) {
      if (!hand.has(x, y)) continue;
      const glm::ivec3 q = hand.position(x, y), n = hand.normal(x, y);
      const std::uint32_t k = p.count++;
      p.qx[k] = static_cast<std::uint16_t>(q.x);
      p.qy[k] = static_cast<std::uint16_t>(q.y);
      p.qz[k] = static_cast<std::uint16_t>(q.z);
      p.normal[k] = {static_cast<std::int8_t>(n.x), static_cast<std::int8_t>(n.y),
                     static_cast<std::int8_t>(n.z)};
      p.inTile[k] = static_cast<std::uint8_t>(y * TexelMap::kTile + x);
    }
  return p;
}

// Every tile unpacks into the very values it was packed from, however badly its values follow
// the flat surface the packing guesses.
TEST(TexelMapTest, PackedTilesUnpackToTheirOwnValues) {
  std::mt19937 rng(11);
  const auto noise = [&rng](int most) {
    return std::uniform_int_distribution<int>(-most, most)(rng);
  };
  const auto any16 = [&rng](int, int) {
    std::uniform_int_distribution<int> d(0, 65535);
    return glm::ivec3(d(rng), d(rng), d(rng));
  };
  const auto anyNormal = [&rng](int, int) {
    std::uniform_int_distribution<int> d(-127, 127);
    return glm::ivec3(d(rng), d(rng), d(rng));
  };
  const auto all = [](int, int) { return true; };
  // A surface flat in the texel coordinates, off by a step now and then.
  const auto flat = [&](glm::ivec3 at, glm::ivec3 dx, glm::ivec3 dy) {
    return [&, at, dx, dy](int x, int y) {
      return at + dx * x + dy * y + glm::ivec3(noise(1), noise(1), noise(1));
    };
  };
  const auto gentle = [&](int x, int y) {
    return glm::ivec3(90 - x, 20 + y, -60 + x / 3 + noise(1));
  };
  const std::vector<HandTile> cases = {
      {"flat", all, flat({30000, 20000, 10000}, {41, -7, 3}, {5, 38, -2}), gentle},
      // Two triangles of the tile's diagonal, leaning differently.
      {"triangle edge", all,
       [&](int x, int y) {
         return x > y ? glm::ivec3(30000 + 40 * x, 20000 + 9 * y, 5000 + 30 * x)
                      : glm::ivec3(30000 + 12 * x + 28 * y, 20000 + 44 * y, 5000 - 25 * y);
       },
       gentle},
      // A UV seam down the middle: the right half shows the other side of the body.
      {"uv seam", all,
       [&](int x, int y) {
         return x < 7 ? glm::ivec3(100 + 40 * x, 64000 - 30 * y, 200 + y)
                      : glm::ivec3(65000 - 35 * x, 1000 + 33 * y, 60000 - y);
       },
       [&](int x, int y) {
         return x < 7 ? glm::ivec3(-120, 10, 5) : glm::ivec3(118, -20, 40 + y);
       }},
      // Two overlapping islands taking texels by turns.
      {"overlapping islands", all,
       [&](int x, int y) {
         return (x * 7 + y * 3) % 5 < 2 ? glm::ivec3(40000 + x, 40000 + y, 100)
                                        : glm::ivec3(2000 + 50 * y, 9000, 61000 - 40 * x);
       },
       [&](int x, int y) {
         return (x * 7 + y * 3) % 5 < 2 ? glm::ivec3(0, 127, 0) : glm::ivec3(-127, 0, 0);
       }},
      // The ends of the steps side by side: guesses run past both ends and wrap.
      {"far from the origin", all,
       [&](int x, int y) {
         return (x + y) % 2 ? glm::ivec3(65535, 0, 65535) : glm::ivec3(0, 65535, 65534 - x);
       },
       [&](int x, int y) {
         return (x + y) % 2 ? glm::ivec3(127, -127, 127) : glm::ivec3(-127, 127, -127 + y);
       }},
      {"largest residuals", all, any16, anyNormal},
      {"one point", [](int x, int y) { return x == 9 && y == 12; },
       [](int, int) { return glm::ivec3(65535, 1, 40000); },
       [](int, int) { return glm::ivec3(-127, 5, 127); }},
      {"first row and column", [](int x, int y) { return x == 0 || y == 0; },
       flat({500, 700, 900}, {60, 1, -2}, {-3, 55, 4}), gentle},
      // An island's border across the tile, its padding copying the edge's points.
      {"island border", [](int x, int y) { return x + y < 20; },
       [&](int x, int y) {
         const int inside = std::min(x, 14 - y);
         return glm::ivec3(20000 + 37 * inside, 30000 + 41 * y, 12000 - 9 * inside);
       },
       gentle},
      {"scattered points", [&](int, int) { return rng() % 3 == 0; },
       flat({10, 65000, 33000}, {45, -40, 2}, {3, -5, 50}), anyNormal},
      {"a diagonal", [](int x, int y) { return x == y; }, any16, anyNormal},
      // A plane met exactly: every residual is 0, and takes no bits at all.
      {"exact plane", all,
       [](int x, int y) { return glm::ivec3(1000 + 7 * x, 2000 - 3 * y, 9000); },
       [](int, int) { return glm::ivec3(3, -5, 126); }},
      // Rare spikes on an exact plane, so the residuals around them are marked: several in one
      // run of four, in both halves of a run of sixteen, on the last point and the first ones.
      {"spikes", all,
       [](int x, int y) {
         const int k = y * TexelMap::kTile + x;
         const bool spike =
             k == 1 || k == 2 || k == 3 || k == 9 || k == 100 || k == 254 || k == 255;
         return glm::ivec3(30000 + 11 * x + 5 * y, 800 + 9 * y, 60000 - 4 * x) +
                (spike ? glm::ivec3(3000, -2000, 5000) : glm::ivec3(0));
       },
       [](int x, int y) {
         const int k = y * TexelMap::kTile + x;
         return k == 2 || k == 17 || k == 255 ? glm::ivec3(-127, 127, 0) : glm::ivec3(10, 20, 30);
       }},
      // Spikes on every other point: too many to mark, the narrow width is the full one.
      {"spikes everywhere", all,
       [](int x, int y) {
         return glm::ivec3(500 + 3 * x, 500 + 3 * y, 500) +
                ((x + y) % 2 ? glm::ivec3(0) : glm::ivec3(40, 60, 80));
       },
       [](int x, int y) { return (x + y) % 2 ? glm::ivec3(0, 0, 127) : glm::ivec3(0, 127, 0); }},
      // Spikes in a tile with places, whose last run of sixteen is cut short.
      {"spiky island", [](int x, int y) { return x + 2 * y < 27; },
       [](int x, int y) {
         return glm::ivec3(20000 + 5 * x, 20000 + 6 * y, 100) +
                (x == 1 || (x == 9 && y == 8) ? glm::ivec3(-9000, 700, 3) : glm::ivec3(0));
       },
       [](int, int y) { return y == 8 ? glm::ivec3(100, -100, 5) : glm::ivec3(1, 2, 3); }},
      {"a full tile of noise", all, any16, anyNormal},
  };
  std::vector<TexelMap::TilePoints> packed;
  for (const HandTile& hand : cases) packed.push_back(Points(hand));
  // All in one map, so each tile is also found after the ones before it.
  const auto map = TexelMap::FromTiles(packed);
  ASSERT_EQ(map->tiles().size(), cases.size());
  TexelMap::TilePoints out;
  std::size_t first = 0;
  for (std::size_t t = 0; t < cases.size(); ++t) {
    SCOPED_TRACE(cases[t].name);
    const TexelMap::TilePoints& in = packed[t];
    const TexelTile& tile = map->tiles()[t];
    ASSERT_EQ(tile.first, first);
    first += in.count;
    // Positions alone, as a brush unpacks a tile first, then the rest.
    map->UnpackPositions(tile, out);
    ASSERT_EQ(out.count, in.count);
    map->UnpackNormalsAndPlaces(tile, out);
    for (std::uint32_t k = 0; k < in.count; ++k) {
      ASSERT_EQ(out.inTile[k], in.inTile[k]) << k;
      ASSERT_EQ(glm::ivec3(out.qx[k], out.qy[k], out.qz[k]),
                glm::ivec3(in.qx[k], in.qy[k], in.qz[k]))
          << k;
      ASSERT_EQ(glm::ivec3(out.normal[k].x, out.normal[k].y, out.normal[k].z),
                glm::ivec3(in.normal[k].x, in.normal[k].y, in.normal[k].z))
          << k;
    }
  }
  // Guessed from its neighbours, a flat tile takes far fewer bytes than a tile of noise (which
  // takes its plain bytes, 9 a point).
  const auto bytesOf = [](const TexelMap::TilePoints& p) {
    return TexelMap::FromTiles(std::span(&p, 1))->memoryBytes();
  };
  EXPECT_LT(bytesOf(packed[0]) * 3, bytesOf(packed[5]));
  EXPECT_LT(bytesOf(packed[5]), 256u * 10);
}

TEST(TexelMapTest, TilesThatCannotBePackedAreAnErrorNamingTheTile) {
  TexelMap::TilePoints good;
  good.count = 2;
  good.inTile[0] = 3;
  good.inTile[1] = 4;
  TexelMap::TilePoints backwards = good;
  backwards.inTile[1] = 3;
  TexelMap::TilePoints tooMany = good;
  tooMany.count = TexelMap::TilePoints::kMost + 1;
  for (const auto& bad : {backwards, tooMany}) {
    const TexelMap::TilePoints tiles[] = {good, bad};
    try {
      TexelMap::FromTiles(tiles);
      FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("tile 1"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gs
