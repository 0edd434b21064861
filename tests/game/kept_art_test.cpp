// The art kept for the levels coming back round: a look, a stage mask or a body chart found kept
// is the very one drawing it gives, for every look the shipped levels name; and the caches stay
// within their bounds however many looks, masks and tops pass through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/character/character_art.h"
#include "content/character/charts.h"
#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace {

using content::character::Chart;
using content::character::DesignMask;
using content::character::ParsedLook;

std::vector<std::string> ShippedFaceAndBodyLooks() {
  std::set<std::string> names;
  const int count = static_cast<int>(content::LevelAssetNames().size());
  for (int i = 0; i < count; ++i)
    for (const std::string& name : content::LookNamesOf(i))
      if (auto look = content::character::ParseLook(name);
          look && look->kind != ParsedLook::Kind::Hair)
        names.insert(name);
  return {names.begin(), names.end()};
}

// A copy of the mask's bits as texel indices, for comparing two masks.
std::vector<int> InsideOf(const DesignMask& mask) {
  std::vector<int> inside;
  for (int y = 0; y < mask.bits->height(); ++y)
    for (int x = 0; x < mask.bits->width(); ++x)
      if (mask.bits->Get(x, y)) inside.push_back(y * mask.bits->width() + x);
  return inside;
}

// A colour a hair's breadth from C, so that no cache has it.
glm::vec4 Fresh(glm::vec4 c, int n) {
  c.b += (c.b < 0.5f ? 1e-6f : -1e-6f) * static_cast<float>(n);
  return c;
}

// The texels of a stage mask worked out the plain way, a texel and its point at a time.
std::vector<int> PlainMask(Chart chart, const std::string& kind, const gs::Texture& before,
                           const gs::Texture& after, float minDifference) {
  namespace ch = content::character;
  const int n = after.width();
  const auto design = ch::MakeDesign(chart, kind, {glm::vec4(1.0f)});
  const int limit = static_cast<int>(minDifference * 255.0f);
  std::vector<int> inside;
  auto mark = [&](int x, int y) {
    gs::Rgba8 a = after.Get(x, y), b = before.Get(x, y);
    if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > limit)
      inside.push_back(y * n + x);
  };
  auto in = [&](glm::vec2 xy, float front) {
    return front > 0.0f && xy.x >= design->box.x && xy.x <= design->box.z &&
           xy.y >= design->box.y && xy.y <= design->box.w && design->zone(xy) < 0;
  };
  const glm::ivec4 tb =
      chart == Chart::Face ? ch::FaceTexelBox(n, design->box) : ch::ChestTexelBox(n, design->box);
  for (int y = tb.y; y <= tb.w; ++y)
    for (int x = tb.x; x <= tb.z; ++x) {
      if (chart == Chart::Face) {
        const ch::FacePoint p = ch::FacePointAt(n, x, y);
        if (in(p.xy, p.front)) mark(x, y);
      } else {
        const ch::ChestPoint p = ch::ChestPointAt(n, x, y);
        if (in(p.xy, p.front)) mark(x, y);
      }
    }
  if (chart == Chart::Face && design->lids)
    for (int side = 0; side < 2; ++side) {
      const glm::ivec4 lb = ch::LidTexelBox(n, side);
      for (int y = lb.y; y <= lb.w; ++y)
        for (int x = lb.x; x <= lb.z; ++x) {
          ch::FacePoint p;
          if (ch::LidPointAt(n, x, y, p)) mark(x, y);
        }
    }
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  return inside;
}

TEST(KeptArt, KeptLooksAndMasksAreTheDrawnOnesOnEveryShippedLook) {
  gs::testing::UseFreshDataFolder("game");
  const std::vector<std::string> names = ShippedFaceAndBodyLooks();
  ASSERT_GT(names.size(), 20u);
  const gs::TexturePtr bareFace = content::character::FaceBaseTexture();
  // Two scenes' tops: a body look is kept for the top it was drawn over.
  for (const char* scene : {"Level2", "Level4"}) {
    const glm::vec4 top = content::LookOf(scene).top;
    const gs::TexturePtr body = content::character::BodyBaseTexture(top);
    for (const std::string& name : names) {
      SCOPED_TRACE(name + " under the top of " + scene);
      const ParsedLook parsed = *content::character::ParseLook(name);
      const bool face = parsed.kind == ParsedLook::Kind::Face;
      content::character::ForgetKeptLooksAndMasks();
      const gs::Texture drawn = *content::character::LookTexture(name, top);
      EXPECT_EQ(content::character::KeptLookArt().count, 1u);
      // Nobody holds the drawn one now: this one is made from what was kept.
      const gs::TexturePtr kept = content::character::LookTexture(name, top);
      EXPECT_EQ(content::character::KeptLookArt().found, 1u);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(kept->name(), name);
      ASSERT_EQ(kept->width(), drawn.width());
      EXPECT_TRUE(kept->pixels() == drawn.pixels());
      EXPECT_EQ(kept->version(), drawn.version());
      // Its stage's mask against the bare chart: made, then found kept.
      if (parsed.layers.empty()) continue;
      const gs::Texture& before = face ? *bareFace : *body;
      const Chart chart = face ? Chart::Face : Chart::Body;
      const DesignMask made =
          content::character::StageMask(chart, parsed.layers[0].kind, before, drawn, 0.1f);
      const DesignMask found =
          content::character::StageMask(chart, parsed.layers[0].kind, before, *kept, 0.1f);
      EXPECT_EQ(content::character::KeptMaskArt().found, 1u);
      EXPECT_GT(made.chartTexels, 0);
      EXPECT_EQ(found.chartTexels, made.chartTexels);
      EXPECT_EQ(InsideOf(found), InsideOf(made));
      EXPECT_EQ(InsideOf(made), PlainMask(chart, parsed.layers[0].kind, before, drawn, 0.1f));
      // The same design against another look before it is another mask, not the kept one.
      const DesignMask other =
          content::character::StageMask(chart, parsed.layers[0].kind, drawn, drawn, 0.1f);
      EXPECT_EQ(other.chartTexels, 0);
      EXPECT_EQ(content::character::KeptMaskArt().found, 1u);
    }
  }
}

TEST(KeptArt, CachesKeepWithinTheirBounds) {
  gs::testing::UseFreshDataFolder("game");
  content::character::ForgetKeptLooksAndMasks();
  const glm::vec4 top = content::LookOf("Level2").top;
  const std::string first = "Face:Butterfly-Pink-Purple-White+Stars-Yellow-White";
  content::character::LookTexture(first, top);
  // Far more body looks (each on a top of its own) and masks than the caches hold.
  std::size_t most = 0;
  for (int i = 1; i <= 60; ++i) {
    const glm::vec4 fresh = Fresh(top, i);
    const gs::TexturePtr look =
        content::character::LookTexture("Body:Wings-Blue-Green-White", fresh);
    EXPECT_LE(content::character::KeptLookArt().bytes, content::character::kKeptLookBytes);
    most = std::max(most, content::character::KeptLookArt().count);
  }
  // Full: some were kept, not all.
  EXPECT_GT(content::character::KeptLookArt().bytes, content::character::kKeptLookBytes * 3 / 4);
  EXPECT_GT(most, 3u);
  EXPECT_LT(content::character::KeptLookArt().count, 61u);
  // The first look kept is still found (the looks kept first stay), the latest body look is not.
  const std::size_t found = content::character::KeptLookArt().found;
  content::character::LookTexture(first, top);
  EXPECT_EQ(content::character::KeptLookArt().found, found + 1);
  content::character::LookTexture("Body:Wings-Blue-Green-White", Fresh(top, 60));
  EXPECT_EQ(content::character::KeptLookArt().found, found + 1);
  // Masks of the butterfly (the largest) for thirty differences: the first ones stay kept, the
  // latest are not.
  const gs::TexturePtr bareFace = content::character::FaceBaseTexture();
  const gs::TexturePtr butterfly = content::character::LookTexture(first, top);
  auto mask = [&](int i) {
    return content::character::StageMask(Chart::Face, "Butterfly", *bareFace, *butterfly,
                                         (static_cast<float>(i) + 0.5f) / 255.0f);
  };
  for (int i = 0; i < 30; ++i) {
    mask(i);
    EXPECT_LE(content::character::KeptMaskArt().bytes, content::character::kKeptMaskBytes);
  }
  EXPECT_GT(content::character::KeptMaskArt().count, 3u);
  EXPECT_LT(content::character::KeptMaskArt().count, 30u);
  const std::size_t masksFound = content::character::KeptMaskArt().found;
  mask(0);
  EXPECT_EQ(content::character::KeptMaskArt().found, masksFound + 1);
  mask(29);
  EXPECT_EQ(content::character::KeptMaskArt().found, masksFound + 1);
}

TEST(KeptArt, MarkersAreMadeOnceAKindAndStaySmall) {
  const std::size_t bytes = content::MarkerMeshBytes();
  EXPECT_GT(bytes, 13u * 1000u);
  EXPECT_LT(bytes, std::size_t{1} << 20);
  EXPECT_EQ(content::MarkerMeshBytes(), bytes);
}

}  // namespace
