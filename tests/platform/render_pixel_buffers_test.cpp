// Kept pixel buffers: a texture made after one of its size died reuses that storage, arrives
// with its own fill (never the pixels of the one before), and the pool keeps only large buffers
// and never more than its limit. A texture that draws its own pixels over a kept buffer shows
// only what it drew and its fill, never what the buffer held before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/pixel_buffers.h"
#include "platform/render/texture.h"

namespace {

class PixelBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { gs::PixelBuffers::Clear(); }
  void TearDown() override { gs::PixelBuffers::Clear(); }
};

TEST_F(PixelBuffersTest, ANewTextureReusesTheStorageOfADeadOneAndTakesItsOwnFill) {
  const gs::Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 128};
  auto first = std::make_unique<gs::Texture>("first", 1024, 1024, red);
  first->Set(3, 4, {1, 2, 3, 4});
  const gs::Rgba8* storage = first->pixels().data();
  first.reset();
  EXPECT_EQ(gs::PixelBuffers::KeptCount(), 1u);

  gs::Texture second("second", 1024, 1024, blue);
  EXPECT_EQ(second.pixels().data(), storage);
  EXPECT_EQ(gs::PixelBuffers::KeptCount(), 0u);
  ASSERT_EQ(second.pixels().size(), 1024u * 1024u);
  for (const gs::Rgba8& p : second.pixels()) ASSERT_EQ(p, blue);
  // The renderer must upload the whole reused texture, not only what was drawn since.
  const gs::DirtyRect dirty = second.dirty();
  EXPECT_EQ(dirty.x0, 0);
  EXPECT_EQ(dirty.y0, 0);
  EXPECT_EQ(dirty.x1, 1024);
  EXPECT_EQ(dirty.y1, 1024);
}

TEST_F(PixelBuffersTest, OnlyABufferOfTheSameSizeIsReused) {
  struct Case {
    int deadHeight, newHeight;  // both 1024 wide
    std::size_t keptAfterDeath, keptAfterMade;
  };
  const std::vector<Case> cases = {
      {1024, 1024, 1, 0},  // same size: taken
      {2048, 1024, 1, 1},  // a larger dead one is not cut down (it would stay large)
      {1024, 2048, 1, 1},  // nor a smaller one grown
      {256, 256, 0, 0},    // smaller buffers (hair, walls) are never kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deadHeight) + " then " + std::to_string(c.newHeight));
    gs::PixelBuffers::Clear();
    auto dead = std::make_unique<gs::Texture>("dead", 1024, c.deadHeight);
    const gs::Rgba8* storage = dead->pixels().data();
    dead.reset();
    EXPECT_EQ(gs::PixelBuffers::KeptCount(), c.keptAfterDeath);
    gs::Texture made("made", 1024, c.newHeight);
    EXPECT_EQ(gs::PixelBuffers::KeptCount(), c.keptAfterMade);
    if (c.keptAfterDeath > c.keptAfterMade) {
      EXPECT_EQ(made.pixels().data(), storage);
    }
  }
}

TEST_F(PixelBuffersTest, KeepsNoMoreThanItsLimit) {
  const std::size_t bytes = 1024u * 1024u * sizeof(gs::Rgba8);
  const std::size_t fit = gs::PixelBuffers::kMostKeptBytes / bytes;
  {
    std::vector<std::unique_ptr<gs::Texture>> many;
    for (std::size_t i = 0; i < fit + 3; ++i)
      many.push_back(std::make_unique<gs::Texture>("t", 1024, 1024));
  }
  EXPECT_EQ(gs::PixelBuffers::KeptCount(), fit);
  EXPECT_LE(gs::PixelBuffers::KeptBytes(), gs::PixelBuffers::kMostKeptBytes);
  gs::PixelBuffers::Clear();
  EXPECT_EQ(gs::PixelBuffers::KeptBytes(), 0u);
}

TEST_F(PixelBuffersTest, ADrawnTextureShowsOnlyWhatItDrewAndItsFillOverAKeptBuffer) {
  constexpr int kSide = 1024;
  constexpr std::size_t kCount = std::size_t{kSide} * kSide;
  const gs::Rgba8 old{9, 9, 9, 9}, drawn{10, 20, 30, 40}, fill{1, 2, 3, 4};
  struct Case {
    std::string name;
    std::function<void(std::vector<gs::Rgba8>&)> draw;
    std::size_t drawnCount;  // the leading pixels that are DRAWN, the rest FILL
  };
  const std::vector<Case> cases = {
      {"every pixel appended", [&](auto& p) { p.insert(p.end(), kCount, drawn); }, kCount},
      {"every pixel assigned from a copy",
       [&](auto& p) { p = std::vector<gs::Rgba8>(kCount, drawn); }, kCount},
      {"half of them", [&](auto& p) { p.insert(p.end(), kCount / 2, drawn); }, kCount / 2},
      {"none", [](auto&) {}, 0},
      {"too many", [&](auto& p) { p.assign(kCount + 7, drawn); }, kCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gs::PixelBuffers::Clear();
    auto dead = std::make_unique<gs::Texture>("dead", kSide, kSide, old);
    const gs::Rgba8* storage = dead->pixels().data();
    dead.reset();
    ASSERT_EQ(gs::PixelBuffers::KeptCount(), 1u);

    std::size_t roomSeen = 0;
    auto made = std::make_unique<gs::Texture>(
        "made", kSide, kSide, gs::Texture::kDrawn,
        [&](std::vector<gs::Rgba8>& pixels) {
          EXPECT_TRUE(pixels.empty());
          roomSeen = pixels.capacity();
          c.draw(pixels);
        },
        fill);
    EXPECT_EQ(roomSeen, kCount);
    EXPECT_EQ(gs::PixelBuffers::KeptCount(), 0u);
    const std::vector<gs::Rgba8>& pixels = made->pixels();
    ASSERT_EQ(pixels.size(), kCount);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      wrong += pixels[i] != (i < c.drawnCount ? drawn : fill);
    EXPECT_EQ(wrong, 0u);
    const gs::DirtyRect dirty = made->dirty();
    EXPECT_EQ(dirty.x0, 0);
    EXPECT_EQ(dirty.y0, 0);
    EXPECT_EQ(dirty.x1, kSide);
    EXPECT_EQ(dirty.y1, kSide);
    // Drawn straight into the kept storage, and given back by its size when it dies.
    if (c.name == "every pixel appended") {
      EXPECT_EQ(pixels.data(), storage);
    }
    EXPECT_EQ(pixels.capacity(), kCount);
    made.reset();
    EXPECT_EQ(gs::PixelBuffers::KeptCount(), 1u);
  }
}

TEST_F(PixelBuffersTest, ADrawnTextureWithNoKeptBufferHasRoomForExactlyItsPixels) {
  // Appending must not grow the array past its size, or the pool would never hand it on.
  auto made = std::make_unique<gs::Texture>("made", 1024, 1024, gs::Texture::kDrawn,
                                            [](std::vector<gs::Rgba8>& pixels) {
                                              for (int i = 0; i < 1024 * 1024; ++i)
                                                pixels.push_back({1, 1, 1, 1});
                                            });
  EXPECT_EQ(made->pixels().capacity(), 1024u * 1024u);
  made.reset();
  EXPECT_EQ(gs::PixelBuffers::KeptCount(), 1u);
  gs::Texture next("next", 1024, 1024);
  EXPECT_EQ(gs::PixelBuffers::KeptCount(), 0u);
}

}  // namespace
