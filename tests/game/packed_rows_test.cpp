// Images packed by repeated rows and unused alpha unpack to the very pixels packed, and repeated
// rows and opaque images take less room (the shipped bare body's pixels are held by the art
// fingerprints).
#include "content/procedural/packed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::PackedRows;

struct Case {
  std::string name;
  int width, height;
  // The texel at (x, y).
  gs::Rgba8 (*at)(int x, int y);
  std::size_t mostBytes;  // what packing may keep at most, beyond the row table
};

TEST(PackedRows, UnpacksToThePixelsPacked) {
  const std::vector<Case> cases = {
      {"every row its own, opaque", 37, 11,
       [](int x, int y) {
         return gs::Rgba8{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                          static_cast<std::uint8_t>(x ^ y), 255};
       },
       37 * 11 * 3},
      {"runs of equal rows, and one row again after another", 16, 20,
       [](int x, int y) {
         const int band = y < 5 ? 0 : (y < 15 ? 1 : (y == 15 ? 2 : 0));
         return gs::Rgba8{static_cast<std::uint8_t>(x + 40 * band), 9, 200, 255};
       },
       16 * 4 * 3},
      {"a texel not quite opaque keeps every alpha", 8, 6,
       [](int x, int y) {
         return gs::Rgba8{1, 2, 3, static_cast<std::uint8_t>(x == 7 && y == 5 ? 254 : 255)};
       },
       8 * 2 * 4},
      {"smooth shading down the rows, wrapping past 255", 64, 64,
       [](int x, int y) {
         return gs::Rgba8{static_cast<std::uint8_t>(x * 3 + y + 200),
                          static_cast<std::uint8_t>(x + 2 * y),
                          static_cast<std::uint8_t>(128 + (x * y) % 5), 255};
       },
       64 * 64 * 3 / 2 + 64 * 3},
      {"steps at the edge of what 4 bits hold", 21, 9,
       [](int x, int y) {
         const int odd = y % 2;
         return gs::Rgba8{static_cast<std::uint8_t>(100 + 7 * odd),
                          static_cast<std::uint8_t>(50 + (x < 10 ? 8 : -8) * odd),
                          static_cast<std::uint8_t>(x), 255};
       },
       21 * 9 * 3},
      {"all rows alike", 64, 64,
       [](int x, int) {
         return gs::Rgba8{static_cast<std::uint8_t>(x), 0, 0, 255};
       },
       64 * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<gs::Rgba8> pixels;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) pixels.push_back(c.at(x, y));
    const PackedRows packed(pixels, c.width);
    EXPECT_EQ(packed.width(), c.width);
    EXPECT_EQ(packed.height(), c.height);
    // Into a buffer of another size with stale pixels, as a reused texture's is.
    std::vector<gs::Rgba8> out(5, gs::Rgba8{9, 9, 9, 9});
    packed.UnpackInto(out);
    EXPECT_TRUE(out == pixels);
    EXPECT_LE(packed.memoryBytes(), c.mostBytes + static_cast<std::size_t>(c.height) * 4);
  }
}

}  // namespace
