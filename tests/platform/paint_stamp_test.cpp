// Stamps keep the tiles they unpacked for the stamps after them: what a stamp paints never
// depends on what the same thread painted before, on this map or on others.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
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

}  // namespace
}  // namespace gs
