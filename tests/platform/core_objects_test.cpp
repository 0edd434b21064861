// Objects and transforms: world poses, re-parenting, templates and look-ups.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine_fixture.h"
#include "platform/core/camera.h"

namespace gs {
namespace {
using testing::LoadSceneNow;

// Exercises the object tree from the outside: poses are read back through parents, templates are
// cloned, objects and components are looked up, and a camera turns pixels into rays and back. Each
// test makes its own Engine; scenes given to LoadSceneNow are built in a lambda that reaches the
// same engine through Engine::Current(). Vectors are compared per component with an absolute
// tolerance, because poses go through rotations and float rounding.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(TransformTest, EulerAnglesRoundTripAndAxes) {
  Engine engine;
  auto& o = engine.CreateObject("o");
  // The angles are compared as numbers, not as rotations, so 350 has to come back as 350 and not
  // as -10, which is the same turn. The tolerance is wider here, a hundredth of a degree.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350),
                      glm::vec3(80, 100, 5)}) {
    o.transform().SetEulerAngles(e);
    ExpectNear(o.transform().eulerAngles(), e, 1e-2f);
  }
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});  // turning right about +Y faces +X
  ExpectNear(o.transform().up(), {0, 1, 0});
  o.transform().SetEulerAngles({-90, 0, 0});
  ExpectNear(o.transform().forward(), {0, 1, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  Engine engine;
  auto& parent = engine.CreateObject("p");
  parent.transform().SetPosition({1, 2, 3});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(glm::vec3(2));
  auto& child = engine.CreateObject("c");
  child.transform().SetPosition({5, 0, 0});
  child.transform().SetParent(&parent);
  // The local pose is recomputed to hold the world one: the offset (4, -2, -3) from the parent,
  // turned back by 90 degrees and halved, is a local position of (1.5, -1, 2), and the local scale
  // becomes 0.5.
  ExpectNear(child.transform().position(), {5, 0, 0});
  ExpectNear(child.transform().lossyScale(), {1, 1, 1});
  auto& other = engine.CreateObject("o");
  other.transform().SetLocalPosition({1, 0, 0});
  other.transform().SetParent(&parent, false);
  // With false the local values stay and the world pose moves: (1, 0, 0) is doubled by the
  // parent's scale, turned to (0, 0, -2) and added to its position, giving (1, 2, 1).
  ExpectNear(other.transform().position(), glm::vec3(1, 2, 3) + glm::vec3(0, 0, -2));
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {5, 0, 0});
  parent.transform().SetParent(&child);  // cycles are refused
  EXPECT_EQ(parent.parent(), &child);
  // Parent now hangs below child, so this call would close a loop; it leaves child a root instead.
  child.transform().SetParent(&parent);
  EXPECT_EQ(child.parent(), nullptr);
}

class Link : public Behaviour<Link> {
 public:
  Object* target = nullptr;
  int value = 0;
  // Swaps a target inside the cloned tree for its copy; a target outside the tree comes back from
  // the map unchanged.
  void RemapReferences(const CloneMap& map) override { target = map.Map(target); }
};

TEST(TemplateTest, InstantiateClonesTheTreeValuesAndInnerReferences) {
  Engine engine;
  LoadSceneNow(engine, [] {});
  auto& tpl = engine.CreateTemplate("paintLine");
  auto& marker = engine.CreateObject("marker", &tpl);
  auto& link = tpl.AddComponent<Link>();
  link.target = &marker;
  link.value = 7;
  auto& outside = engine.CreateObject("outside");
  marker.AddComponent<Link>().target = &outside;
  EXPECT_EQ(engine.Find("paintLine"), nullptr) << "templates are not in the scene";

  // glm::quat takes w first, so this is the identity rotation.
  auto& copy = engine.Instantiate(tpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  auto* copyLink = copy.GetComponent<Link>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_EQ(copyLink->value, 7);
  EXPECT_EQ(copyLink->target, copy.FindChild("marker"));
  EXPECT_EQ(copy.FindChild("marker")->GetComponent<Link>()->target, &outside);
  ExpectNear(copy.transform().position(), {1, 2, 3});
  EXPECT_EQ(engine.Find("paintLine"), &copy);
  engine.Destroy(copy);
  testing::RunFrames(engine, 1);
  EXPECT_NE(tpl.GetComponent<Link>(), nullptr) << "the template is untouched";
}

TEST(LookupTest, TagsAndComponentsSkipInactiveObjectsDepthFirst) {
  Engine engine;
  struct Marker : Behaviour<Marker> {
    int id = 0;
  };
  LoadSceneNow(engine, [] {
    auto& e = Engine::Current();
    auto& root = e.CreateObject("root");
    auto& a = e.CreateObject("a", &root);
    auto& a1 = e.CreateObject("a1", &a);
    a1.AddComponent<Marker>().id = 1;
    auto& b = e.CreateObject("b", &root);
    b.AddComponent<Marker>().id = 2;
    auto& hidden = e.CreateObject("hidden", &root);
    hidden.SetTag("BigBrush");
    hidden.SetActive(false);
    auto& brush = e.CreateObject("brush");
    brush.SetTag("BigBrush");
  });
  Object* root = engine.Find("root");
  // a1 lies deeper than b but in the earlier branch, so depth first gives 1 where a search level
  // by level would give 2.
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
  engine.Find("a")->SetActive(false);
  // Only a was switched off, yet a1 below it is skipped too; passing true takes inactive objects
  // in again.
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
  EXPECT_EQ(engine.FindWithTag("BigBrush")->name(), "brush");
  EXPECT_EQ(engine.FindObjectOfType<Marker>()->id, 2);
  // The path names one level per part, and it still reaches a1 although a is inactive by now.
  EXPECT_EQ(root->FindChild("a/a1")->name(), "a1");
}

// Look-ups by type (remembered for each type of component met): a component is found as its own
// type and as each type it is made from, never as another, in the order components were added,
// and never one being destroyed; a cross-cast to a second base finds it too.
class Shape : public Behaviour<Shape> {};
class Round final : public Behaviour<Round, Shape> {};
class Tagged {
 public:
  virtual ~Tagged() = default;
};
class Mark : public Behaviour<Mark>, public Tagged {
 public:
  int id = 0;
};

TEST(LookupTest, ComponentsByTheirOwnAndTheirBaseTypes) {
  Engine engine;
  Object& o = engine.CreateObject("o");
  Shape& shape = o.AddComponent<Shape>();
  Round& round = o.AddComponent<Round>();
  Mark& first = o.AddComponent<Mark>();
  first.id = 1;
  Mark& second = o.AddComponent<Mark>();
  second.id = 2;
  Object& plain = engine.CreateObject("plain");
  plain.AddComponent<Shape>();
  // Asked the same types in both orders: what is remembered for one type asked for is not
  // taken for another.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&shape, &round}));
    EXPECT_EQ(o.GetComponent<Round>(), &round);
    EXPECT_EQ(plain.GetComponent<Round>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Mark>(), nullptr);
    EXPECT_EQ(o.GetComponent<Mark>(), &first);
    EXPECT_EQ(o.GetComponents<Mark>(), (std::vector<Mark*>{&first, &second}));
    EXPECT_EQ(o.GetComponentWhere<Mark>([](const Mark& m) { return m.id == 2; }), &second);
    // The second base sits at its own address inside Mark, so the look-up has to return a
    // converted pointer, not the component's address retyped.
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&first));
  }
  o.RemoveComponent(first);
  EXPECT_EQ(o.GetComponent<Mark>(), &second);
}

TEST(CameraTest, ScreenPointToRayAndWorldToScreenPointAgree) {
  Engine engine({1, 540, 960});
  LoadSceneNow(engine, [] {
    auto& cam = Engine::Current().CreateObject("cam");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 1, -2});
    cam.transform().SetEulerAngles({10, 5, 0});
  });
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  glm::vec3 center =
      cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 3.0f);
  // A point on the view axis lands in the middle of the 540 by 960 screen, and z is its distance
  // in front of the camera, here 3.
  EXPECT_NEAR(center.x, 270, 1e-2);
  EXPECT_NEAR(center.y, 480, 1e-2);
  EXPECT_NEAR(center.z, 3, 1e-4);
  for (glm::vec2 p : {glm::vec2(10, 20), glm::vec2(500, 900), glm::vec2(270, 100)}) {
    Ray ray = cam->ScreenPointToRay(p);
    glm::vec3 s = cam->WorldToScreenPoint(ray.GetPoint(4.0f));
    EXPECT_NEAR(s.x, p.x, 1e-2);
    EXPECT_NEAR(s.y, p.y, 1e-2);
  }
  // The round trip above would also hold if both conversions mirrored X the same way, so this
  // fixes the direction with a point one unit to the camera's right.
  glm::vec3 right = cam->WorldToScreenPoint(
      cam->transform().position() + cam->transform().forward() * 3.0f + cam->transform().right());
  EXPECT_GT(right.x, 270) << "+X is to the right on screen";
}

}  // namespace
}  // namespace gs
