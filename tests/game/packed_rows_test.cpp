// Images packed by repeated rows and unused alpha unpack to the very pixels packed, and repeated
// rows and opaque images take less room (the shipped bare body's pixels are held by the art
// fingerprints).
#include "content/procedural/packed_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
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

// Each channel's step from the row above (and the first row's from black) in -8..7.
gs::Rgba8 Narrow(int x, int y) {
  auto c = [y](int step) { return static_cast<std::uint8_t>(step * (y + 1)); };
  return gs::Rgba8{c(x % 16 - 8), c(7 - x % 16), c((x * 3) % 16 - 8), 255};
}
// Steps far outside what 4 bits hold.
gs::Rgba8 Wide(int x, int y) {
  return gs::Rgba8{static_cast<std::uint8_t>(x * 37 + y * 101),
                   static_cast<std::uint8_t>(x * 59 + y * 23),
                   static_cast<std::uint8_t>(200 - x * y), 255};
}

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
      // Every step in -8..7, the first row's from black too: 24 bytes a run of 16.
      {"every run narrow", 48, 5, Narrow, 48 * 5 * 3 / 2},
      {"every run wide", 48, 5, Wide, 48 * 5 * 3},
      {"narrow and wide runs by turns", 80, 6,
       [](int x, int y) { return (x / 16) % 2 ? Wide(x, y) : Narrow(x, y); }, 80 * 6 * 3 * 3 / 4},
      {"a run's last texel one step too far for 4 bits", 64, 4,
       [](int x, int y) {
         gs::Rgba8 p = Narrow(x, y);
         if (x % 16 == 15 && y == 2) p.b = static_cast<std::uint8_t>(Narrow(x, 1).b + 8);
         return p;
       },
       64 * 4 * 3},
      {"a short last run of narrow texels past the first 8", 29, 7, Narrow, 7 * (24 + 24)},
      {"a row narrower than a run", 3, 9, Narrow, 3 * 9 * 3},
      {"a single row", 100, 1, Wide, 100 * 3},
      {"see-through texels, odd width", 19, 7,
       [](int x, int y) {
         return gs::Rgba8{static_cast<std::uint8_t>(x * 13), static_cast<std::uint8_t>(y * 5), 77,
                          static_cast<std::uint8_t>((x + y) * 17)};
       },
       19 * 7 * 4},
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
    // Straight into an array of the right size, as a texture's own pixels.
    std::vector<gs::Rgba8> in(pixels.size(), gs::Rgba8{9, 9, 9, 9});
    EXPECT_TRUE(packed.UnpackInto(std::span<gs::Rgba8>(in)));
    EXPECT_TRUE(in == pixels);
    EXPECT_LE(packed.memoryBytes(), c.mostBytes + static_cast<std::size_t>(c.height) * 4);
  }
}

TEST(PackedRows, WritesNothingIntoAnArrayOfAnotherSize) {
  const std::vector<gs::Rgba8> pixels(16 * 4, gs::Rgba8{10, 20, 30, 255});
  const PackedRows packed(pixels, 16);
  for (std::size_t size : {std::size_t{0}, pixels.size() - 1, pixels.size() + 16}) {
    SCOPED_TRACE(size);
    std::vector<gs::Rgba8> out(size, gs::Rgba8{9, 9, 9, 9});
    EXPECT_FALSE(packed.UnpackInto(std::span<gs::Rgba8>(out)));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](gs::Rgba8 p) { return p.r == 9; }));
  }
}

}  // namespace
