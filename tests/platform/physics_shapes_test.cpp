// Rays against sphere and box colliders: hit point, normal, distance, scale and rotation, and
// rays that start inside or point away.
#include <gtest/gtest.h>

#include "physics_helpers.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace gs {
namespace {
using testing::ExpectNear;
using testing::PhysicsTest;

// Casts rays at sphere and box colliders and compares the results with values worked out by hand.
// Each ShapeCase row describes one object, one world-space ray and the expected outcome, and a
// single parameterised test runs them all. Rows that expect a miss end after the hit check, so
// their point, normal and distance are not read. The separate tests below cover what the rows
// leave at its default: the distance limit, direction length, and the colliders' own centre and
// size.
struct ShapeCase {
  // Names both the object and the generated test, so it must be unique among the rows and use only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  bool box;  // else a sphere
  glm::vec3 position;
  glm::vec3 euler;  // degrees
  glm::vec3 scale;
  Ray ray;
  bool hits;
  glm::vec3 point;
  // Expected in world space and at unit length, pointing out of the shape.
  glm::vec3 normal;
  float distance;
};

// Joins the fixture's engine and Make with GoogleTest's GetParam, so each row runs in a fresh
// engine with an open scene.
class ShapeCastTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeCastTest, ReportsPointNormalAndDistance) {
  const ShapeCase& c = GetParam();
  Object& o = Make(c.name, c.position);
  o.transform().SetLocalEulerAngles(c.euler);
  o.transform().SetLocalScale(c.scale);
  // The collider keeps its default dimensions, so the row's scale alone sets its size: a scale of
  // {4, 1, 1} makes a box 4 long in x.
  if (c.box)
    o.AddComponent<BoxCollider>();  // unit cube
  else
    o.AddComponent<SphereCollider>();  // radius 0.5

  RaycastHit hit;
  // A wrong answer ends the test here, before the fields of a hit that may not exist are compared.
  ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits);
  if (!c.hits) return;
  ExpectNear(hit.point, c.point);
  ExpectNear(hit.normal, c.normal);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_EQ(hit.object, &o);
  // Spheres and boxes have no triangles, which the hit reports as -1.
  EXPECT_EQ(hit.triangleIndex, -1);
}

const glm::vec3 kOne(1.0f);
const glm::vec3 kNoTurn(0.0f);

// In the off-centre row the half chord is sqrt(0.25 - 0.09) = 0.4, and the normal is (0.3, 0,
// -0.4) / 0.5 = (0.6, 0, -0.8). In the turned row the face recedes by as much as x moves off the
// corner, so at x = -0.1 it lies at z = -0.607 and the distance is 4.393. The grazed row passes
// 0.01 outside the radius. In the parallel row the direction has no x part, so x = 0.6 against a
// half width of 0.5 must decide the miss by itself. The closing lambda turns each row's name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCastTest,
    ::testing::Values(
        ShapeCase{"sphere_front",
                  false,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{0, 0, 0}, {0, 0, 1}},
                  true,
                  {0, 0, 4.5f},
                  {0, 0, -1},
                  4.5f},
        // Off-centre: x = 0.3 meets the sphere at z = 5 - 0.4.
        ShapeCase{"sphere_off_centre",
                  false,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{0.3f, 0, 0}, {0, 0, 1}},
                  true,
                  {0.3f, 0, 4.6f},
                  {0.6f, 0, -0.8f},
                  4.6f},
        // Non-uniform scale: the largest axis (3) scales the radius to 1.5.
        ShapeCase{"sphere_lossy_scale",
                  false,
                  {0, 0, 5},
                  kNoTurn,
                  {1, 3, 2},
                  {{0, 0, 0}, {0, 0, 1}},
                  true,
                  {0, 0, 3.5f},
                  {0, 0, -1},
                  3.5f},
        ShapeCase{"sphere_grazed_miss",
                  false,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{0.51f, 0, 0}, {0, 0, 1}},
                  false,
                  {},
                  {},
                  0},
        ShapeCase{"sphere_behind",
                  false,
                  {0, 0, -5},
                  kNoTurn,
                  kOne,
                  {{0, 0, 0}, {0, 0, 1}},
                  false,
                  {},
                  {},
                  0},
        // Starting inside a solid reports nothing (neither the exit point nor the origin).
        ShapeCase{"sphere_from_inside",
                  false,
                  {0, 0, 0.1f},
                  kNoTurn,
                  kOne,
                  {{0, 0, 0}, {0, 0, 1}},
                  false,
                  {},
                  {},
                  0},
        ShapeCase{"box_front",
                  true,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{0.2f, 0.3f, 0}, {0, 0, 1}},
                  true,
                  {0.2f, 0.3f, 4.5f},
                  {0, 0, -1},
                  4.5f},
        ShapeCase{"box_from_side",
                  true,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{-5, 0, 5}, {1, 0, 0}},
                  true,
                  {-0.5f, 0, 5},
                  {-1, 0, 0},
                  4.5f},
        // Stretched 4x along x: the -x face is at x = -2.
        ShapeCase{"box_scaled",
                  true,
                  {0, 0, 0},
                  kNoTurn,
                  {4, 1, 1},
                  {{-5, 0.4f, 0}, {1, 0, 0}},
                  true,
                  {-2, 0.4f, 0},
                  {-1, 0, 0},
                  3.0f},
        // Turned 45 degrees about y the box is a diamond in x-z with a corner at z = -sqrt(0.5);
        // just left of it the ray meets a face whose normal points half way between -x and -z.
        ShapeCase{"box_turned",
                  true,
                  {0, 0, 0},
                  {0, 45, 0},
                  kOne,
                  {{-0.1f, 0, -5}, {0, 0, 1}},
                  true,
                  {-0.1f, 0, -0.70710678f + 0.1f},
                  {-0.70710678f, 0, -0.70710678f},
                  5 - 0.70710678f + 0.1f},
        ShapeCase{"box_from_inside",
                  true,
                  {0, 0, 0},
                  kNoTurn,
                  kOne,
                  {{0, 0, 0}, {0, 0, 1}},
                  false,
                  {},
                  {},
                  0},
        ShapeCase{"box_parallel_outside",
                  true,
                  {0, 0, 5},
                  kNoTurn,
                  kOne,
                  {{0.6f, 0, 0}, {0, 0, 1}},
                  false,
                  {},
                  {},
                  0}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MaxDistanceIsInclusiveAndCutsFartherHits) {
  Make("ball", {0, 0, 5}).AddComponent<SphereCollider>();
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(ray, hit, 4.49f));
  // The surface is at 5 - 0.5 = 4.5, a value floats hold exactly, so this checks a limit equal to
  // the distance.
  EXPECT_TRUE(Physics::Raycast(ray, hit, 4.5f));
  EXPECT_TRUE(Physics::Raycast(ray, hit, 4.51f));
  // A negative limit admits no hit, even with a ball straight ahead.
  EXPECT_FALSE(Physics::Raycast(ray, hit, -1.0f));
}

TEST_F(PhysicsTest, ANonUnitDirectionStillMeasuresWorldDistance) {
  Make("ball", {0, 0, 5}).AddComponent<SphereCollider>();
  RaycastHit hit;
  // The direction is 10 long, so the ray parameter at the surface is 0.45; the reported distance
  // must be 4.5 world units all the same.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 10}}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  // A zero direction cannot be normalised, and the cast must answer with a miss.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
}

TEST_F(PhysicsTest, ColliderOffsetsFollowTheTransform) {
  Object& o = Make("parent", {10, 0, 0});
  // The scale applies to the offset as well as the radius: the centre moves by 2 x 1 = 2 in y and
  // the radius grows from 0.5 to 1. The near surface is then at z = -1, which is 4 from the ray's
  // start at z = -5.
  o.transform().SetLocalScale({2, 2, 2});
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.center = {0, 1, 0};  // world (10, 2, 0), radius 1
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{10, 2, -5}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);

  // The scaled sphere stays in the scene, but at x = 10 it is far from this ray along x = 0.
  auto& box = Make("box", {0, 0, 0}).AddComponent<BoxCollider>();
  box.center = {0, 0, 3};
  // Size is the full edge length, so 2 in z reaches 1 to either side of the centre at 3. From z =
  // -1 the near face at z = 2 is 3 away.
  box.size = {1, 1, 2};  // spans z 2..4
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -1}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace gs
