// Stamps: each kind of brush paints what the plain point-by-point stamp paints, and the tiles a
// stamp keeps unpacked for the stamps after it never change what those paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <thread>
#include <vector>

#include "paint_shapes.h"
#include "platform/paint/stamp.h"
#include "platform/paint/texel_map.h"

namespace gs {
namespace {
using paint_test::MakeSphere;

struct Painted {
  std::vector<Rgba8> pixels;
  std::vector<TexelChange> changes;
  std::vector<StampResult> results;
};

// A stroke across the front of a ball, painted along +z with a stretched brush; WIDE meets more
// tiles a stamp than a thread keeps. BETWEEN runs after each stamp (other painting).
template <class Between>
Painted Stroke(const TexelMap& map, bool wide, const StampBrush& brush, Between&& between) {
  Texture texture("ball", map.width(), map.height(), Rgba8{200, 150, 120, 255});
  Painted out;
  const glm::vec3 radii = wide ? glm::vec3(0.1f, 0.1f, 0.6f) : glm::vec3(0.01f, 0.01f, 0.1f);
  for (int k = 0; k < 24; ++k) {
    const float x = -0.07f + 0.006f * static_cast<float>(k);
    const glm::vec3 centre(x, 0.02f * std::sin(static_cast<float>(k)), -0.09f);
    StampShape shape = MakeStampShape(glm::mat4(1.0f), centre, glm::quat(1, 0, 0, 0), radii);
    out.results.push_back(ApplyStamp(map, texture, shape, brush, out.changes));
    between();
  }
  out.pixels = texture.pixels();
  return out;
}

void ExpectSame(const Painted& a, const Painted& b) {
  ASSERT_EQ(a.results.size(), b.results.size());
  for (std::size_t i = 0; i < a.results.size(); ++i) {
    EXPECT_EQ(a.results[i].tested, b.results[i].tested) << "stamp " << i;
    EXPECT_EQ(a.results[i].inside, b.results[i].inside) << "stamp " << i;
    EXPECT_EQ(a.results[i].changed, b.results[i].changed) << "stamp " << i;
  }
  ASSERT_EQ(a.changes.size(), b.changes.size());
  for (std::size_t i = 0; i < a.changes.size(); ++i) {
    ASSERT_EQ(a.changes[i].texel, b.changes[i].texel) << i;
    ASSERT_EQ(a.changes[i].before, b.changes[i].before) << i;
  }
  EXPECT_EQ(a.pixels, b.pixels);
}

// The stamp worked out the plain way: every point of every tile, one after another, with the
// stamp's own rounding (the ellipsoid test on the quantised coordinates, the falloff as a
// product, the weight rounded once).
StampResult PlainStamp(const TexelMap& map, Texture& target, const StampShape& shape,
                       const StampBrush& brush, std::vector<TexelChange>& changes) {
  StampResult result;
  const float opacity = std::clamp(brush.opacity, 0.0f, 1.0f);
  if (!shape.valid || !(opacity > 0)) return result;
  const float hardness = std::clamp(brush.hardness, 0.0f, 1.0f);
  const glm::vec4 tintF = glm::clamp(brush.color, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f;
  const int tint[4] = {static_cast<int>(tintF.r + 0.5f), static_cast<int>(tintF.g + 0.5f),
                       static_cast<int>(tintF.b + 0.5f), static_cast<int>(tintF.a + 0.5f)};
  glm::mat3 a = shape.unitFromLocal;
  for (int c = 0; c < 3; ++c) a[c] *= map.quantStep()[c];
  const glm::vec3 c0 = shape.unitFromLocal * (shape.centre - map.quantOrigin());
  const glm::vec3 dir = glm::normalize(shape.direction);
  const glm::ivec3 d(std::lround(dir.x * 16384.0f), std::lround(dir.y * 16384.0f),
                     std::lround(dir.z * 16384.0f));
  const float strength = opacity * 65536.0f;
  const float soft = hardness >= 1.0f ? 0.0f : 1.0f / (1.0f - hardness);
  Rgba8* pixels = target.pixels().data();
  int x0 = map.width(), y0 = map.height(), x1 = -1, y1 = -1;
  TexelMap::TilePoints points;
  for (const TexelTile& tile : map.tiles()) {
    map.Unpack(tile, points);
    result.tested += static_cast<int>(points.count);
    for (std::uint32_t i = 0; i < points.count; ++i) {
      const glm::vec3 q = a * glm::vec3(points.qx[i], points.qy[i], points.qz[i]) - c0;
      const float d2 = glm::dot(q, q);
      if (!(d2 < 1.0f)) continue;
      const PackedNormal nb = points.normal[i];
      if (!brush.paintBackFaces && nb.x * d.x + nb.y * d.y + nb.z * d.z > 0) continue;
      ++result.inside;
      float falloff = 1.0f;
      if (hardness < 1.0f && std::sqrt(d2) > hardness) falloff = (1.0f - std::sqrt(d2)) * soft;
      const int w = static_cast<int>(strength * falloff + 0.5f);
      if (w <= 0) continue;
      const int x = tile.x + points.inTile[i] % TexelMap::kTile;
      const int y = tile.y + points.inTile[i] / TexelMap::kTile;
      int g[4] = {tint[0], tint[1], tint[2], tint[3]};
      if (const Texture* design = brush.texture) {
        const int tx = std::min(
            design->width() - 1,
            static_cast<int>((static_cast<float>(x) + 0.5f) * (static_cast<float>(design->width()) /
                                                               static_cast<float>(map.width()))));
        const int ty =
            std::min(design->height() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) *
                                                            (static_cast<float>(design->height()) /
                                                             static_cast<float>(map.height()))));
        const Rgba8 c = design->Get(tx, ty);
        const int channels[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k) g[k] = (channels[k] * tint[k] + 127) / 255;
      }
      const std::uint32_t t = static_cast<std::uint32_t>(y * map.width() + x);
      const Rgba8 before = pixels[t];
      const std::uint8_t from[4] = {before.r, before.g, before.b, before.a};
      std::uint8_t to[4];
      for (int k = 0; k < 4; ++k)
        to[k] = static_cast<std::uint8_t>(from[k] + (((g[k] - from[k]) * w + 32768) >> 16));
      const Rgba8 after{to[0], to[1], to[2], to[3]};
      if (after == before) continue;
      pixels[t] = after;
      changes.push_back({t, before});
      ++result.changed;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (result.changed > 0) target.MarkDirty(x0, y0, x1 + 1, y1 + 1);
  return result;
}

// A texture with a colour that changes from texel to texel, alpha too.
std::shared_ptr<Texture> Pattern(const std::string& name, int width, int height) {
  auto t = std::make_shared<Texture>(name, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t->pixels()[static_cast<std::size_t>(y * width + x)] =
          Rgba8{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                static_cast<std::uint8_t>((x + y) * 3), static_cast<std::uint8_t>(128 + x % 128)};
  return t;
}

// The ball with every third column of quads left out: tiles along the gaps hold only some of
// their texels.
MeshPtr BallWithGaps() {
  auto mesh = std::make_shared<Mesh>(*MakeSphere(0.1f, 64, 32, 1.0f));
  std::vector<std::uint32_t> kept;
  for (std::size_t t = 0; t * 3 < mesh->indices.size(); ++t)
    if (t / 2 % 3 != 0)
      kept.insert(kept.end(), mesh->indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                  mesh->indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
  mesh->indices = kept;
  mesh->subMeshes.clear();
  return mesh;
}

TEST(StampTest, EveryKindOfBrushPaintsWhatThePlainStampPaints) {
  const auto ball = TexelMap::Build(*MakeSphere(0.1f, 64, 32, 1.0f), {}, 512, 512, 2);
  const auto gaps = TexelMap::Build(*BallWithGaps(), {}, 512, 512, 2);
  const auto sameSize = Pattern("design", 512, 512);
  const auto scaled = Pattern("small design", 200, 130);
  const glm::vec4 white(1.0f), tint(0.8f, 0.3f, 0.6f, 0.9f), green(0.2f, 0.9f, 0.4f, 1.0f);
  struct Case {
    const char* name;
    float opacity, hardness;
    glm::vec4 color;
    const Texture* design;
    bool backFaces;
    glm::vec3 radii{0.03f, 0.03f, 0.3f};
    const TexelMap* map = nullptr;  // the ball
  };
  // As wide as the ball: its outline, where the surface turns from facing the brush to facing
  // away inside single tiles, is painted too.
  const glm::vec3 wide(0.12f, 0.12f, 0.3f);
  const Case cases[] = {
      {"flat colour, soft edge", 0.5f, 0.3f, green, nullptr, false},
      {"flat colour, cone", 0.8f, 0.0f, green, nullptr, false},
      {"flat colour, hard edge", 0.35f, 1.0f, green, nullptr, false},
      {"flat colour, hard edge, full opacity", 1.0f, 1.0f, green, nullptr, false},
      {"design of the same size", 0.5f, 0.3f, white, sameSize.get(), false},
      {"design of the same size, tinted", 0.6f, 0.5f, tint, sameSize.get(), false},
      {"design of the same size, hard edge", 0.5f, 1.0f, white, sameSize.get(), false},
      {"scaled design", 0.5f, 0.3f, white, scaled.get(), false},
      {"scaled design, tinted", 0.7f, 0.2f, tint, scaled.get(), false},
      {"scaled design, tinted, hard edge", 0.4f, 1.0f, tint, scaled.get(), false},
      {"back faces too", 0.5f, 0.3f, green, nullptr, true},
      {"back faces too, design, hard edge", 0.5f, 1.0f, white, sameSize.get(), true},
      {"flat colour up to the outline", 0.5f, 0.3f, green, nullptr, false, wide},
      {"design up to the outline, hard edge", 0.6f, 1.0f, white, sameSize.get(), false, wide},
      // Weights of 0 and 1 only: most points are inside but leave their texel as it was.
      {"opacity near 0, soft edge", 2e-5f, 0.3f, green, nullptr, false},
      {"opacity near 0, hard edge", 1e-6f, 1.0f, green, sameSize.get(), false},
      // A tile's rows of texels a few at a time: a brush within a row or two, one across many
      // rows but few columns, one with its edge on few points of many tiles.
      {"within a row or two", 0.7f, 0.3f, white, sameSize.get(), false, {0.006f, 0.0007f, 0.3f}},
      {"across rows", 0.7f, 0.3f, white, sameSize.get(), false, {0.0015f, 0.02f, 0.3f}},
      {"small, hard edge", 0.7f, 1.0f, green, nullptr, false, {0.004f, 0.004f, 0.3f}},
      {"small, back faces too", 0.7f, 0.3f, white, sameSize.get(), true, {0.004f, 0.004f, 0.3f}},
      {"tiles with gaps",
       0.5f,
       0.3f,
       white,
       sameSize.get(),
       false,
       {0.03f, 0.03f, 0.3f},
       gaps.get()},
      {"tiles with gaps, small, hard edge",
       0.5f,
       1.0f,
       green,
       nullptr,
       false,
       {0.004f, 0.004f, 0.3f},
       gaps.get()},
      {"tiles with gaps up to the outline", 0.5f, 0.3f, tint, scaled.get(), false, wide,
       gaps.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StampBrush brush;
    brush.opacity = c.opacity;
    brush.hardness = c.hardness;
    brush.color = c.color;
    brush.texture = c.design;
    brush.paintBackFaces = c.backFaces;
    Texture fast("fast", 512, 512, Rgba8{200, 150, 120, 255});
    Texture plain("plain", 512, 512, Rgba8{200, 150, 120, 255});
    // Twice along the same stroke, so the second pass meets texels already at their colour.
    for (int k = 0; k < 16; ++k) {
      const float x = -0.06f + 0.008f * static_cast<float>(k % 8);
      const glm::vec3 centre(x, 0.02f * std::sin(static_cast<float>(k)), -0.09f);
      const StampShape shape =
          MakeStampShape(glm::mat4(1.0f), centre, glm::quat(1, 0, 0, 0), c.radii);
      std::vector<TexelChange> got, want;
      const TexelMap& map = c.map ? *c.map : *ball;
      const StampResult a = ApplyStamp(map, fast, shape, brush, got);
      const StampResult b = PlainStamp(map, plain, shape, brush, want);
      ASSERT_EQ(a.inside, b.inside) << "stamp " << k;
      ASSERT_EQ(a.changed, b.changed) << "stamp " << k;
      EXPECT_GT(a.inside, 0) << "stamp " << k;
      const auto byTexel = [](const TexelChange& l, const TexelChange& r) {
        return l.texel < r.texel;
      };
      std::sort(got.begin(), got.end(), byTexel);
      std::sort(want.begin(), want.end(), byTexel);
      ASSERT_EQ(got.size(), want.size()) << "stamp " << k;
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].texel, want[i].texel) << "stamp " << k;
        ASSERT_EQ(got[i].before, want[i].before) << "stamp " << k << " texel " << got[i].texel;
      }
      const DirtyRect da = fast.TakeDirty(), db = plain.TakeDirty();
      EXPECT_EQ(da.x0, db.x0);
      EXPECT_EQ(da.y0, db.y0);
      EXPECT_EQ(da.x1, db.x1);
      EXPECT_EQ(da.y1, db.y1);
    }
    EXPECT_TRUE(fast.pixels() == plain.pixels());
  }
}

TEST(StampTest, AStrokePaintsTheSameWhateverTheThreadPaintedBefore) {
  const auto ball = TexelMap::Build(*MakeSphere(0.1f, 64, 32, 1.0f), {}, 512, 512, 2);
  const auto other = TexelMap::Build(*MakeSphere(0.1f, 40, 20), {}, 512, 512, 2);
  StampBrush brush;
  brush.opacity = 0.5f;
  brush.hardness = 0.3f;
  brush.color = {0.2f, 0.9f, 0.4f, 1.0f};
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide brush" : "narrow brush");
    // A thread of its own holds nothing unpacked yet.
    Painted cold;
    std::thread([&] { cold = Stroke(*ball, wide, brush, [] {}); }).join();
    // This thread has painted the same places on the same map, and stamps on another map of the
    // same size (and tile numbers) between its stamps; a map made and let go again may come back
    // at the same address as one new.
    Stroke(*ball, wide, brush, [] {});
    Texture scratch("other", 512, 512);
    std::vector<TexelChange> ignored;
    const Painted warm = Stroke(*ball, wide, brush, [&] {
      StampShape shape = MakeStampShape(glm::mat4(1.0f), {0.0f, 0.0f, -0.09f},
                                        glm::quat(1, 0, 0, 0), {0.05f, 0.05f, 0.5f});
      ApplyStamp(*other, scratch, shape, brush, ignored);
      ignored.clear();
    });
    ExpectSame(cold, warm);
    {
      // The same texels, other points: a map its tiles could be taken for.
      auto passing = TexelMap::Build(*MakeSphere(0.1f, 64, 32), {}, 512, 512, 2);
      Stroke(*passing, wide, brush, [] {});
    }
    const auto rebuilt = TexelMap::Build(*MakeSphere(0.1f, 64, 32, 1.0f), {}, 512, 512, 2);
    ExpectSame(cold, Stroke(*rebuilt, wide, brush, [] {}));
  }
}

TEST(StampTest, AThreadKeepsTheTilesOfAStrokeForItsNextPass) {
  const auto ball = TexelMap::Build(*MakeSphere(0.1f, 64, 32, 1.0f), {}, 512, 512, 2);
  StampBrush brush;
  brush.opacity = 0.5f;
  brush.color = {0.2f, 0.9f, 0.4f, 1.0f};
  // A thread of its own, so nothing is kept from before.
  std::thread([&] {
    Stroke(*ball, false, brush, [] {});
    const StampTileCounts once = StampTilesOfThisThread();
    // Neighbouring stamps meet mostly the same tiles.
    EXPECT_GT(once.met, 0u);
    EXPECT_LT(once.unpacked, once.met);
    // The whole stroke's tiles fit: its second pass unpacks none.
    Stroke(*ball, false, brush, [] {});
    const StampTileCounts twice = StampTilesOfThisThread();
    EXPECT_EQ(twice.met, 2 * once.met);
    EXPECT_EQ(twice.unpacked, once.unpacked);
  }).join();
}

}  // namespace
}  // namespace gs
