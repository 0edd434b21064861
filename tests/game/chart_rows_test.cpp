// The chart walkers read the surface grid a row at a time: every texel they hand over, for the box
// of every design, is the very point (to the bit) that FacePointAt / ChestPointAt give for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/character/character_art.h"
#include "content/character/charts.h"
#include "content/character/designs.h"

namespace {

using content::character::Chart;

struct Visit {
  int x, y;
  float v[5];  // xy, front and (the body's) phi, t, or (the face's) lid and r
  bool operator==(const Visit& o) const {
    return x == o.x && y == o.y && std::memcmp(v, o.v, sizeof v) == 0;
  }
};

template <class Point>
bool Inside(const Point& p, glm::vec4 box) {
  return !(p.front <= 0.0f || p.xy.x < box.x || p.xy.x > box.z || p.xy.y < box.y || p.xy.y > box.w);
}

TEST(ChartRows, WalkersGiveThePointsOfTheirTexelsOnEveryDesign) {
  const int n = content::character::kFaceTextureSize;
  for (Chart chart : {Chart::Face, Chart::Body})
    for (const std::string& kind : content::character::DesignKinds(chart)) {
      SCOPED_TRACE(kind);
      const auto design = content::character::MakeDesign(chart, kind, {glm::vec4(1.0f)});
      ASSERT_TRUE(design);
      std::vector<Visit> walked, expected;
      if (chart == Chart::Face) {
        // Without the lids: those are walked point by point as before.
        content::character::ForFaceTexels(
            n, design->box, false, [&](int x, int y, const content::character::FacePoint& p) {
              walked.push_back({x, y, {p.xy.x, p.xy.y, p.front, float(p.lid), p.r}});
            });
        const glm::ivec4 tb = content::character::FaceTexelBox(n, design->box);
        for (int y = tb.y; y <= tb.w; ++y)
          for (int x = tb.x; x <= tb.z; ++x) {
            const auto p = content::character::FacePointAt(n, x, y);
            if (Inside(p, design->box))
              expected.push_back({x, y, {p.xy.x, p.xy.y, p.front, float(p.lid), p.r}});
          }
      } else {
        content::character::ForChestTexels(
            n, design->box, [&](int x, int y, const content::character::ChestPoint& p) {
              walked.push_back({x, y, {p.xy.x, p.xy.y, p.front, p.phi, p.t}});
            });
        const glm::ivec4 tb = content::character::ChestTexelBox(n, design->box);
        for (int y = tb.y; y <= tb.w; ++y)
          for (int x = tb.x; x <= tb.z; ++x) {
            const auto p = content::character::ChestPointAt(n, x, y);
            if (Inside(p, design->box))
              expected.push_back({x, y, {p.xy.x, p.xy.y, p.front, p.phi, p.t}});
          }
      }
      EXPECT_GT(expected.size(), 1000u);
      EXPECT_TRUE(walked == expected);
    }
}

}  // namespace
