// Rays against mesh colliders: triangle, barycentric weights and UV on a known quad, both faces,
// transformed objects, and the tree shared between colliders and rebuilt when the mesh changes.
#include <gtest/gtest.h>

#include "physics_helpers.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "platform/physics/mesh_collider.h"

namespace gs {
namespace {
using testing::ExpectNear;
using testing::PhysicsTest;
using testing::QuadMesh;

struct QuadCase {
  float x, y;
  int triangle;
  glm::vec3 barycentric;
};

TEST_F(PhysicsTest, QuadHitsGiveTriangleBarycentricAndUv) {
  Object& o = Make("quad", {0, 0, 3});
  o.AddComponent<MeshCollider>().mesh = QuadMesh();
  // Triangle 0 = corners (-1,-1) (1,-1) (1,1); triangle 1 = (-1,-1) (1,1) (-1,1).
  const QuadCase cases[] = {
      {0.5f, -0.25f, 0, {0.25f, 0.375f, 0.375f}},
      {-0.5f, 0.5f, 1, {0.25f, 0.25f, 0.5f}},
      {0.99f, -0.99f, 0, {0.005f, 0.99f, 0.005f}},
      {-1.0f, -1.0f, -1, {1, 0, 0}},  // exactly on corner 0, either triangle
  };
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{c.x, c.y, -2}, {0, 0, 1}}, hit));
    ExpectNear(hit.point, {c.x, c.y, 3});
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    ExpectNear(hit.normal, {0, 0, -1});  // faces the ray although the winding faces +z
    if (c.triangle >= 0) {
      EXPECT_EQ(hit.triangleIndex, c.triangle);
      ExpectNear(hit.barycentric, c.barycentric);
    }
    EXPECT_NEAR(hit.barycentric.x + hit.barycentric.y + hit.barycentric.z, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.x, (c.x + 1) / 2, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, (c.y + 1) / 2, 1e-5f);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray{{1.01f, 0, -2}, {0, 0, 1}}, hit));
}

TEST_F(PhysicsTest, CullingBackFacesKeepsOnlyTheWoundSide) {
  auto& collider = Make("quad", {0, 0, 0}).AddComponent<MeshCollider>();
  collider.mesh = QuadMesh();
  collider.cullBackFaces = true;
  const Ray fromFront{{0.2f, 0.1f, 4}, {0, 0, -1}};  // winding normal +z faces this origin
  const Ray fromBack{{0.2f, 0.1f, -4}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(fromFront, hit));
  ExpectNear(hit.normal, {0, 0, 1});
  EXPECT_FALSE(Physics::Raycast(fromBack, hit));
  collider.cullBackFaces = false;
  ASSERT_TRUE(Physics::Raycast(fromBack, hit));
  ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(PhysicsTest, MeshWithoutUvsReportsZeroTextureCoord) {
  auto mesh = QuadMesh();
  mesh->uvs.clear();
  Make("quad").AddComponent<MeshCollider>().mesh = mesh;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, -0.25f, -1}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_EQ(hit.textureCoord, glm::vec2(0.0f));
}

// A quad under a turned, scaled parent and a mirrored, rotated, non-uniformly scaled child: aim
// at known local points from along the world normal; the hit must land there with the same UV.
TEST_F(PhysicsTest, RotatedScaledAndMirroredMeshObjectsHitInWorldSpace) {
  Object& parent = Make("parent", {2, -1, 6});
  parent.transform().SetLocalEulerAngles({0, 30, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  Object& child = engine.CreateObject("quad", &parent);
  child.transform().SetLocalPosition({0.5f, 0, 1});
  child.transform().SetLocalEulerAngles({20, 70, -10});
  child.transform().SetLocalScale({-1.5f, 0.5f, 3});
  child.AddComponent<MeshCollider>().mesh = QuadMesh();

  const Transform& t = child.transform();
  glm::vec3 worldNormal =
      glm::normalize(glm::transpose(glm::mat3(t.worldToLocal())) * glm::vec3(0, 0, 1));
  for (glm::vec2 local : {glm::vec2(0.5f, -0.25f), glm::vec2(-0.8f, 0.6f), glm::vec2(0, 0)}) {
    SCOPED_TRACE(::testing::Message() << "local " << local.x << "," << local.y);
    glm::vec3 target = t.TransformPoint({local, 0});
    for (float side : {1.0f, -1.0f}) {
      Ray ray{target + side * 7.0f * worldNormal, -side * worldNormal};
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(ray, hit));
      ExpectNear(hit.point, target, 1e-3f);
      EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
      ExpectNear(hit.normal, side * worldNormal, 1e-4f);
      EXPECT_NEAR(hit.textureCoord.x, (local.x + 1) / 2, 1e-4f);
      EXPECT_NEAR(hit.textureCoord.y, (local.y + 1) / 2, 1e-4f);
    }
  }
}

TEST_F(PhysicsTest, CollidersOnOneMeshShareOneTreeUntilTheMeshChanges) {
  auto mesh = QuadMesh();
  auto& a = Make("a", {0, 0, 2}).AddComponent<MeshCollider>();
  a.mesh = mesh;
  auto& b = Make("b", {5, 0, 2}).AddComponent<MeshCollider>();
  b.mesh = mesh;
  auto& cache = engine.Service<MeshBvhCache>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  ASSERT_TRUE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(a.bvh(), b.bvh());
  EXPECT_EQ(cache.buildCount(), 1);

  // Move the quad's corners to z = 1 and say so: both colliders see the new shape.
  for (auto& p : mesh->positions) p.z = 1;
  mesh->Touch();
  ASSERT_TRUE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
  EXPECT_EQ(a.bvh(), b.bvh());
  EXPECT_EQ(cache.buildCount(), 2);

  // Swapping in another mesh is noticed without a version change.
  b.mesh = QuadMesh();
  ASSERT_TRUE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, BrokenOrEmptyMeshesNeverHitAndNeverCrash) {
  auto broken = QuadMesh();
  broken->indices = {0, 1, 9, 0, 2, 3, 1};  // triangle 0 points outside, a stray index
  Make("broken", {0, 0, 2}).AddComponent<MeshCollider>().mesh = broken;
  Make("empty", {0, 0, 1}).AddComponent<MeshCollider>().mesh = std::make_shared<Mesh>();
  Make("none", {0, 0, 1}).AddComponent<MeshCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray{{0.5f, -0.25f, 0}, {0, 0, 1}}, hit));  // only triangle 0
  ASSERT_TRUE(Physics::Raycast(Ray{{-0.5f, 0.5f, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.triangleIndex, 1);
}

}  // namespace
}  // namespace gs
