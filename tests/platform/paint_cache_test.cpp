// Texel maps are shared by geometry: a scene loaded again, building equal but new meshes, reuses
// the maps it built the first time; a different mesh gets its own, and so does a mesh changed
// since its map was made.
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

// The service remembers each mesh's geometry for the version it saw: a mesh changed (and
// touched) afterwards, or a new mesh that takes the place of one that died, must not be handed
// the old map, whether it is asked for at once or prepared a step at a time.
TEST(TexelMapCacheTest, AChangedMeshGetsANewMap) {
  using Ask = std::shared_ptr<const TexelMap> (*)(PaintService&, const std::shared_ptr<Mesh>&);
  static const auto at = [](const std::shared_ptr<Mesh>& mesh) {
    return std::vector<Mesh::SubMesh>{mesh->subMesh(0)};
  };
  const std::vector<std::pair<const char*, Ask>> asks = {
      {"at once",
       [](PaintService& paint, const std::shared_ptr<Mesh>& mesh) {
         return paint.TexelMapFor(mesh, at(mesh), 64, 64, 2);
       }},
      {"prepared",
       [](PaintService& paint, const std::shared_ptr<Mesh>& mesh) {
         while (!paint.PrepareTexelMap(mesh, at(mesh), 64, 64, 2)) {
         }
         return paint.TexelMapFor(mesh, at(mesh), 64, 64, 2);
       }},
  };
  for (const auto& [name, ask] : asks) {
    SCOPED_TRACE(name);
    Engine engine;
    auto& paint = engine.Service<PaintService>();
    auto mesh = MakeSphere(0.1f, 24, 12);
    const auto before = ask(paint, mesh);
    EXPECT_EQ(ask(paint, mesh), before);
    EXPECT_NEAR(before->boundsMax().x, 0.1f, 0.01f);

    for (glm::vec3& p : mesh->positions) p *= 2.0f;
    mesh->Touch();
    const auto grown = ask(paint, mesh);
    EXPECT_NE(grown, before);
    EXPECT_NEAR(grown->boundsMax().x, 0.2f, 0.01f);

    // Back as it was: the map of that geometry, still kept, is found again.
    for (glm::vec3& p : mesh->positions) p *= 0.5f;
    mesh->Touch();
    EXPECT_EQ(ask(paint, mesh), before);

    // A new mesh with other geometry in the place of one that died.
    mesh.reset();
    auto next = MakeSphere(0.3f, 24, 12);
    const auto third = ask(paint, next);
    EXPECT_NE(third, before);
    EXPECT_NEAR(third->boundsMax().x, 0.3f, 0.01f);
  }
}

}  // namespace
}  // namespace gs::paint_test
