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

// A map prepared a step at a time ahead of its use is the one the paintable texture then takes,
// equal to a map built in one go; a use that comes before the preparation ends finishes it
// instead of building it twice.
TEST(TexelMapCacheTest, APreparedMapIsBuiltInStepsAndSharedWithItsUse) {
  auto mesh = MakeSphere(0.1f, 96, 48);
  const std::vector<Mesh::SubMesh> all = {mesh->subMesh(0)};
  auto whole = TexelMap::Build(*mesh, all, 512, 512, 2);
  for (int stopAfter : {1, 1000}) {
    SCOPED_TRACE(stopAfter);
    Engine engine;
    auto& paint = engine.Service<PaintService>();
    int steps = 1;
    while (steps < stopAfter && !paint.PrepareTexelMap(mesh, all, 512, 512, 2)) ++steps;
    auto used = paint.TexelMapFor(mesh, all, 512, 512, 2);
    if (stopAfter > 1) {
      EXPECT_GT(steps, 2) << "a large map is built over several steps";
      EXPECT_TRUE(paint.PrepareTexelMap(mesh, all, 512, 512, 2));
    }
    EXPECT_EQ(paint.TexelMapFor(mesh, all, 512, 512, 2), used) << "built once";
    ASSERT_EQ(used->size(), whole->size());
    EXPECT_EQ(used->coveredTexels(), whole->coveredTexels());
    EXPECT_EQ(used->tiles().size(), whole->tiles().size());
    const auto usedPoints = used->Points(), wholePoints = whole->Points();
    for (std::size_t i = 0; i < used->size(); i += 97) {
      EXPECT_EQ(used->texel(i), whole->texel(i));
      EXPECT_EQ(usedPoints[i].position, wholePoints[i].position);
    }
  }
}

}  // namespace
}  // namespace gs::paint_test
