// A canvas made a tile at a time from its background: shapes drawn on it give the pixels they give
// on a whole canvas of the same background, and only the tiles they reach are ever made.
#include "content/procedural/patch_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/procedural/pixels.h"

namespace {

using content::Hex;
using content::PatchCanvas;
using content::PixelCanvas;

// A background that differs at every pixel, so a tile filled from the wrong place shows.
glm::vec4 BackgroundAt(int x, int y) {
  return {static_cast<float>(x) / 100.0f, static_cast<float>(y) / 80.0f,
          0.5f + 0.25f * std::sin(static_cast<float>(x * y)), 1.0f};
}

PatchCanvas::Background Background() {
  return [](int x0, int y0, int x1, int y1, std::span<glm::vec4> out) {
    std::size_t i = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out[i++] = BackgroundAt(x, y);
  };
}

// Draws the same shapes on either kind of canvas.
struct Drawing {
  std::string name;
  std::function<void(PixelCanvas&)> onWhole;
  std::function<void(PatchCanvas&)> onPatch;
};

template <class F>
Drawing Draw(std::string name, F f) {
  return {std::move(name), f, f};
}

TEST(PatchCanvas, ShapesGiveTheSamePixelsAsOnAWholeCanvas) {
  // 100 x 80: the last column and row of tiles are cut short.
  const int w = 100, h = 80;
  const std::vector<Drawing> drawings = {
      Draw("a disc over a tile corner",
           [](auto& c) {
             c.Disc({16, 16}, 5, Hex(0xFF2080), 1.5f);
           }),
      Draw("shapes over each other",
           [](auto& c) {
             c.Glow({50, 40}, 30, Hex(0xFFFFFF, 0.6f));
             c.RoundedRect({50, 40}, {20, 10}, 4, Hex(0x2040FF, 0.8f));
             c.Star({50, 40}, 12, 5, 5, Hex(0xFFE020));
           }),
      Draw("shapes cut by the edges",
           [](auto& c) {
             c.Ring({98, 78}, 10, 3, Hex(0x30FF60));
             c.Line({-10, 5}, {120, 70}, 3, Hex(0x000000, 0.5f));
             c.Heart({2, 70}, 12, Hex(0xFF0000, 0.9f));
           }),
      Draw("pixels set straight",
           [](auto& c) {
             for (int y = 33; y < 47; ++y)
               for (int x = 60; x < 99; ++x) c.At(x, y) = Hex(0x804020);
           }),
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    PixelCanvas whole(w, h);
    whole.ForEach([&](int x, int y, glm::vec2) { whole.At(x, y) = BackgroundAt(x, y); });
    d.onWhole(whole);
    PatchCanvas patch(w, h, Background());
    d.onPatch(patch);
    EXPECT_GT(patch.MadeTiles(), 0);
    // What the patch canvas never made is the background, untouched on the whole canvas too.
    std::vector<glm::vec4> seen(static_cast<std::size_t>(w * h), BackgroundAt(-1, -1));
    patch.ForEachMade(
        [&](int x, int y, const glm::vec4& c) { seen[static_cast<std::size_t>(y * w + x)] = c; });
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        glm::vec4 got = seen[static_cast<std::size_t>(y * w + x)];
        if (got == BackgroundAt(-1, -1)) got = BackgroundAt(x, y);
        if (got != whole.At(x, y)) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST(PatchCanvas, MakesOnlyTheTilesAShapeReaches) {
  PatchCanvas patch(512, 1024, Background());
  EXPECT_EQ(patch.MadeTiles(), 0);
  // Inside one tile, then one that straddles four.
  patch.Disc({8, 8}, 3, Hex(0xFFFFFF), 1.0f);
  EXPECT_EQ(patch.MadeTiles(), 1);
  patch.Disc({256, 512}, 3, Hex(0xFFFFFF), 1.0f);
  EXPECT_EQ(patch.MadeTiles(), 5);
  // A tile made once keeps what was drawn on it.
  patch.At(300, 700) = Hex(0x123456);
  patch.Blend(300, 700, Hex(0xFFFFFF), 0.0f);
  EXPECT_EQ(patch.At(300, 700), Hex(0x123456));
  EXPECT_EQ(patch.MadeTiles(), 6);
}

}  // namespace
