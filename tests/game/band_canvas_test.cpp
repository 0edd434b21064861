// A canvas holding a band of rows of a taller image: shapes drawn on each band in turn give the
// pixels they give on a whole canvas of the same background, however the image is cut into bands
// and wherever a shape crosses a band's edge.
#include "content/procedural/band_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/procedural/pixels.h"

namespace {

using content::BandCanvas;
using content::Hex;
using content::PixelCanvas;

// A background that differs at every pixel, so a row filled from the wrong place shows.
glm::vec4 BackgroundAt(int x, int y) {
  return {static_cast<float>(x) / 100.0f, static_cast<float>(y) / 80.0f,
          0.5f + 0.25f * std::sin(static_cast<float>(x * y)), 1.0f};
}

// Draws the same shapes on either kind of canvas.
struct Drawing {
  std::string name;
  std::function<void(PixelCanvas&)> onWhole;
  std::function<void(BandCanvas&)> onBand;
};

template <class F>
Drawing Draw(std::string name, F f) {
  return {std::move(name), f, f};
}

TEST(BandCanvas, ShapesDrawnBandByBandGiveThePixelsOfAWholeCanvas) {
  const int w = 100, h = 80;
  const std::vector<Drawing> drawings = {
      Draw("a disc over a band's edge",
           [](auto& c) {
             c.Disc({16, 16}, 5, Hex(0xFF2080), 1.5f);
           }),
      Draw("shapes over each other",
           [](auto& c) {
             c.Glow({50, 40}, 30, Hex(0xFFFFFF, 0.6f));
             c.RoundedRect({50, 40}, {20, 10}, 4, Hex(0x2040FF, 0.8f));
             c.Star({50, 40}, 12, 5, 5, Hex(0xFFE020));
           }),
      Draw("shapes cut by the image's edges",
           [](auto& c) {
             c.Ring({98, 78}, 10, 3, Hex(0x30FF60));
             c.Line({-10, -5}, {120, 70}, 3, Hex(0x000000, 0.5f));
             c.Heart({2, 70}, 12, Hex(0xFF0000, 0.9f));
             c.Glow({5, 2}, 20, Hex(0x20FFFF, 0.5f));
           }),
      Draw("pixels set straight in the rows held",
           [](auto& c) {
             for (int y = std::max(33, c.firstRow()); y < std::min(47, c.endRow()); ++y)
               for (int x = 60; x < 99; ++x) c.At(x, y) = Hex(0x804020);
           }),
  };
  // Bands of one row, of rows that do not divide the height, and the whole image in one.
  for (const int rows : {1, 7, 16, 80}) {
    for (const Drawing& d : drawings) {
      SCOPED_TRACE(d.name + ", bands of " + std::to_string(rows) + " rows");
      PixelCanvas whole(w, h);
      whole.ForEach([&](int x, int y, glm::vec2) { whole.At(x, y) = BackgroundAt(x, y); });
      d.onWhole(whole);
      BandCanvas band(w, h);
      std::vector<glm::vec4> seen;
      for (int y0 = 0; y0 < h; y0 += rows) {
        band.HoldRows(y0, y0 + rows);
        for (int y = band.firstRow(); y < band.endRow(); ++y)
          for (int x = 0; x < w; ++x) band.Row(y)[static_cast<std::size_t>(x)] = BackgroundAt(x, y);
        d.onBand(band);
        for (int y = band.firstRow(); y < band.endRow(); ++y)
          seen.insert(seen.end(), band.Row(y).begin(), band.Row(y).end());
      }
      ASSERT_EQ(seen.size(), static_cast<std::size_t>(w * h));
      int differing = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (seen[static_cast<std::size_t>(y * w + x)] != whole.At(x, y)) ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(BandCanvas, HoldsOnlyTheRowsInsideTheImage) {
  BandCanvas band(10, 20);
  band.HoldRows(15, 30);
  EXPECT_EQ(band.firstRow(), 15);
  EXPECT_EQ(band.endRow(), 20);
  EXPECT_TRUE(band.HoldsRow(19));
  EXPECT_FALSE(band.HoldsRow(20));
  EXPECT_FALSE(band.HoldsRow(14));
  // A shape reaching past the rows held leaves them be.
  for (int y = 15; y < 20; ++y) std::fill(band.Row(y).begin(), band.Row(y).end(), Hex(0x000000));
  band.Disc({5, 10}, 4, Hex(0xFFFFFF), 1.0f);
  for (int y = 15; y < 20; ++y)
    for (const glm::vec4& c : band.Row(y)) EXPECT_EQ(c, Hex(0x000000)) << "row " << y;
}

}  // namespace
