// Scene queries: the nearest of several colliders, layer masks, triggers, RaycastAll, casts from
// the main camera, and colliders that must never be hit (inactive, disabled, destroyed, loading).
#include <gtest/gtest.h>

#include "physics_helpers.h"
#include "platform/core/camera.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace gs {
namespace {
using testing::PhysicsTest;
using testing::RunFrames;

// Each test builds a small scene, casts into it and identifies the winner by object, name or
// distance. Most rays are kDownZ, from the origin along +z, so a collider's z position alone
// decides when it is met: a default sphere at z = 3 has radius 0.5 and is hit at 2.5. The fixture
// opens the scene first, so new colliders can be cast at without running a frame. Frames are run
// just where a destroyed object has to be removed or a scene has to load. The last test goes
// without the fixture, because it needs a process with no engine.
const Ray kDownZ{{0, 0, 0}, {0, 0, 1}};

TEST_F(PhysicsTest, NearestOfSeveralCollidersWinsWhateverTheirOrder) {
  // Made far to near, and of mixed kinds, so creation order can't be the answer.
  Make("far", {0, 0, 9}).AddComponent<BoxCollider>();
  Make("middle", {0, 0, 6}).AddComponent<MeshCollider>().mesh = testing::QuadMesh();
  // The sphere's surface is met at 3 - 0.5 = 2.5, ahead of the quad at 6 and the box front at 8.5.
  Object& near = Make("near", {0, 0, 3});
  near.AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit));
  EXPECT_EQ(hit.object, &near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

  std::vector<RaycastHit> all = Physics::RaycastAll(kDownZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object->name(), "near");
  EXPECT_EQ(all[1].object->name(), "middle");
  // The ray passes through the quad's centre, which lies on the diagonal both triangles share, so
  // either index is right.
  EXPECT_EQ(all[1].triangleIndex >= 0, true);
  EXPECT_EQ(all[2].object->name(), "far");
  // A limit of 7 keeps the hits at 2.5 and 6 and drops the box front at 8.5.
  EXPECT_EQ(Physics::RaycastAll(kDownZ, 7.0f).size(), 2u);

  // Into a kept list: what it held before is gone, the order is the same.
  std::vector<RaycastHit> kept(5);
  // The list starts with five entries: appending would leave seven, and overwriting just the front
  // would leave five.
  Physics::RaycastAll(kDownZ, 7.0f, kAllLayers, TriggerQuery::Collide, kept);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].object, &near);
  EXPECT_EQ(kept[1].object->name(), "middle");
  // A cast that finds nothing must still clear the two hits left by the call before.
  Physics::RaycastAll({{0, 0, 0}, {0, 0, -1}}, 7.0f, kAllLayers, TriggerQuery::Collide, kept);
  EXPECT_TRUE(kept.empty());
}

// Both spheres at z = 4 are met at 3.5 and the one at z = 2 at 1.5. The nearer one is made between
// them, so sorting has to reorder the list while leaving the tied pair as it was.
TEST_F(PhysicsTest, RaycastAllKeepsCollidersAtTheSameDistanceInTheOrderTheyWereMade) {
  Object& first = Make("first", {0, 0, 4});
  first.AddComponent<SphereCollider>();
  Make("nearer", {0, 0, 2}).AddComponent<SphereCollider>();
  Object& second = Make("second", {0, 0, 4});
  second.AddComponent<SphereCollider>();
  std::vector<RaycastHit> all = Physics::RaycastAll(kDownZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object->name(), "nearer");
  EXPECT_EQ(all[1].object, &first);
  EXPECT_EQ(all[2].object, &second);
}

TEST_F(PhysicsTest, LayerMaskChoosesWhichCollidersCount) {
  Object& near = Make("near", {0, 0, 3});
  near.SetLayer(5);
  near.AddComponent<SphereCollider>();
  Object& far = Make("far", {0, 0, 8});
  // Layer 31 is the top bit of the 32-bit mask, so the highest layer is covered too.
  far.SetLayer(31);
  far.AddComponent<SphereCollider>();
  // A null expected object means the cast must miss.
  struct Case {
    std::uint32_t mask;
    const Object* expected;
  };
  const Case cases[] = {{kAllLayers, &near},
                        {LayerBit(5), &near},
                        {LayerBit(31), &far},
                        {LayerBit(0), nullptr},
                        {LayerBit(5) | LayerBit(31), &near},
                        {0u, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask);
    RaycastHit hit;
    bool any = Physics::Raycast(kDownZ, hit, 1000.0f, c.mask);
    // The hit is read just when the cast reports one, so nothing here depends on what a miss
    // leaves in it.
    EXPECT_EQ(any ? hit.object : nullptr, c.expected);
  }
}

TEST_F(PhysicsTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  Make("trigger", {0, 0, 3}).AddComponent<SphereCollider>().isTrigger = true;
  Object& solid = Make("solid", {0, 0, 6});
  solid.AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit));
  EXPECT_EQ(hit.object->name(), "trigger");
  // Ignoring triggers must let the ray go on to the solid sphere behind, not turn the nearest hit
  // into a miss.
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit, 1000.0f, kAllLayers, TriggerQuery::Ignore));
  EXPECT_EQ(hit.object, &solid);
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersNeverHit) {
  Object& parent = Make("parent");
  Object& child = engine.CreateObject("child", &parent);
  child.transform().SetLocalPosition({0, 0, 4});
  auto& sphere = child.AddComponent<SphereCollider>();
  // True when the nearest-hit query and the all-hits query both find something; the second runs
  // only if the first has hit.
  auto hits = [] {
    RaycastHit hit;
    return Physics::Raycast(kDownZ, hit) && !Physics::RaycastAll(kDownZ).empty();
  };
  ASSERT_TRUE(hits());

  // The child's own active flag is not touched here: the parent's state alone must take the
  // collider out, and restoring it must bring the collider back.
  parent.SetActive(false);
  EXPECT_FALSE(hits()) << "parent inactive";
  parent.SetActive(true);
  EXPECT_TRUE(hits());
  child.SetActive(false);
  EXPECT_FALSE(hits()) << "object inactive";
  child.SetActive(true);
  sphere.SetEnabled(false);
  EXPECT_FALSE(hits()) << "collider disabled";
  sphere.SetEnabled(true);
  EXPECT_TRUE(hits());

  // A destroyed object must stop being hit at once, before the next frame runs, and stay
  // unhittable afterwards.
  engine.Destroy(child);
  EXPECT_FALSE(hits()) << "destroyed this frame";
  RunFrames(engine, 1);
  EXPECT_FALSE(hits()) << "removed";
}

TEST_F(PhysicsTest, DestroyingOneColliderLeavesTheOthersHittable) {
  // The registry swaps slots on removal; the survivors must all stay reachable.
  std::vector<Object*> balls;
  for (int i = 0; i < 5; ++i) {
    // Balls stand 3 apart with radius 0.5, so the ray cast at x = 3i can meet ball i and no other.
    balls.push_back(&Make("ball" + std::to_string(i), {static_cast<float>(i) * 3, 0, 5}));
    balls.back()->AddComponent<SphereCollider>();
  }
  // Two colliders leave in different ways, one destroyed and one disabled, with survivors before,
  // between and after them.
  engine.Destroy(*balls[1]);
  balls[3]->GetComponent<SphereCollider>()->SetEnabled(false);
  RunFrames(engine, 1);
  for (int i = 0; i < 5; ++i) {
    RaycastHit hit;
    bool any = Physics::Raycast(Ray{{static_cast<float>(i) * 3, 0, 0}, {0, 0, 1}}, hit);
    EXPECT_EQ(any, i != 1 && i != 3) << "ball " << i;
  }
}

TEST_F(PhysicsTest, TemplatesAndScenesStillLoadingAreNeverHit) {
  Object& prefab = engine.CreateTemplate("prefab");
  prefab.transform().SetLocalPosition({0, 0, 3});
  prefab.AddComponent<SphereCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kDownZ, hit));
  Object& clone = engine.Instantiate(prefab);
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit));
  EXPECT_EQ(hit.object, &clone);

  // The box's front is at z = 0.5, nearer than the clone's at 2.5, so it would win the cast as
  // soon as queries could see it.
  SceneManager::Register("physics-loading", [] {
    Object& o = Engine::Current().CreateObject("waiting");
    o.transform().SetLocalPosition({0, 0, 1});
    o.AddComponent<BoxCollider>();
  });
  auto op = engine.scenes().LoadSceneAsync("physics-loading");
  // Holds back activation while the next frames run, so the cast after them happens with the load
  // still pending.
  op->allowSceneActivation = false;
  RunFrames(engine, 3);
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit));
  EXPECT_EQ(hit.object, &clone) << "the loading scene's box must not be hit";
  op->allowSceneActivation = true;
  RunFrames(engine, 2);
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(Physics::Raycast(kDownZ, hit));
  EXPECT_EQ(hit.object->name(), "waiting");
}

TEST_F(PhysicsTest, ScreenCastsGoThroughTheMainCamera) {
  Object& ball = Make("ball", {0, 0, 10});
  ball.AddComponent<SphereCollider>().radius = 1;
  RaycastHit hit;
  // With the camera at the origin and unturned, the screen centre looks straight along +z at the
  // ball.
  const glm::vec2 middle(engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f);
  EXPECT_FALSE(Physics::RaycastFromScreen(middle, hit)) << "no main camera yet";

  Object& cam = Make("camera");
  // The tag is what makes this the main camera for screen casts.
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  ASSERT_TRUE(Physics::RaycastFromScreen(middle, hit));
  EXPECT_EQ(hit.object, &ball);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
  // Seen from 10 away, a ball of radius 1 reaches less than 6 degrees from the view's centre, so a
  // pixel near the corner looks past it.
  EXPECT_FALSE(Physics::RaycastFromScreen({5, 5}, hit)) << "screen corner misses";
  EXPECT_FALSE(Physics::RaycastFromScreen(middle, hit, 1000.0f, LayerBit(3)));
}

TEST_F(PhysicsTest, ACastOnOneColliderIgnoresItsStateAndOthers) {
  auto& far = Make("far", {0, 0, 8}).AddComponent<SphereCollider>();
  Make("near", {0, 0, 3}).AddComponent<SphereCollider>();
  far.SetEnabled(false);
  RaycastHit hit;
  // The cast is made on the collider itself, so neither its disabled state nor the nearer sphere
  // matters. The distance limit still does: the surface is at 8 - 0.5 = 7.5, so a limit of 7
  // misses.
  ASSERT_TRUE(far.Raycast(kDownZ, hit, 100.0f));
  EXPECT_EQ(hit.collider, &far);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
  EXPECT_FALSE(far.Raycast(kDownZ, hit, 7.0f));
}

// A plain TEST creates no engine, and each query must then report a miss or an empty list.
TEST(PhysicsNoEngine, CastsWithoutAnEngineMissQuietly) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kDownZ, hit));
  EXPECT_TRUE(Physics::RaycastAll(kDownZ).empty());
  EXPECT_FALSE(Physics::RaycastFromScreen({1, 1}, hit));
}

}  // namespace
}  // namespace gs
