// Texel maps are shared by geometry: a scene loaded again, building equal but new meshes, reuses
// the maps it built the first time; a different mesh gets its own.
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace gs::paint_test {
namespace {

TEST(TexelMapCacheTest, EqualGeometryInANewSceneReusesTheMap) {
  Engine engine;
  const TexelMap* first = nullptr;
  const TexelMap* second = nullptr;
  const TexelMap* other = nullptr;
  testing::LoadSceneNow(engine, [&] { AddSurface(engine, "face", MakeSphere(0.1f, 24, 12), 64); });
  first = engine.FindObjectOfType<PaintableTexture>()->texelMap();
  testing::LoadSceneNow(engine, [&] { AddSurface(engine, "face", MakeSphere(0.1f, 24, 12), 64); });
  second = engine.FindObjectOfType<PaintableTexture>()->texelMap();
  testing::LoadSceneNow(engine, [&] { AddSurface(engine, "face", MakeSphere(0.2f, 24, 12), 64); });
  other = engine.FindObjectOfType<PaintableTexture>()->texelMap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

}  // namespace
}  // namespace gs::paint_test
