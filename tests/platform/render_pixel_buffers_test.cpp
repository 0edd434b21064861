// Kept pixel buffers: a texture made after one of its size died reuses that storage, arrives
// with its own fill (never the pixels of the one before), and the pool keeps only large buffers
// and never more than its limit.
#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
