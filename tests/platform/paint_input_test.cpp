// Screen-hit input: the pointer, raised by the touch offset, paints where the main camera's ray
// hits; strokes are continuous between frames and end on release or a miss.
#include <gtest/gtest.h>

#include "paint_fixture.h"
#include "platform/core/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"

namespace gs {
namespace {
using namespace paint_test;
using testing::LoadSceneNow;

constexpr int kSize = 128;
constexpr int kPaintLayer = 8;

// A plane facing a camera 2 units in front of it; one world unit is about 416 pixels.
class ScreenHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      auto& cam = engine.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetPosition({0, 0, -2});
      camera = &cam.AddComponent<Camera>();
      plane = AddSurface(engine, "Face", MakePlane(), kSize);
      plane.object->SetLayer(kPaintLayer);
      plane.object->AddComponent<MeshCollider>().mesh = plane.renderer->mesh;
      auto& tool = engine.CreateObject("painter");
      painter = &tool.AddComponent<SpherePainter>();
      painter->radius = 0.02f;
      painter->hardness = 1.0f;
      painter->color = {0, 0, 0, 1};
      input = &tool.AddComponent<ScreenHitInput>();
      input->layerMask = LayerBit(kPaintLayer);
      AddToScene();
    });
    before = plane.texture().pixels();
  }
  // More objects for the scene, made with the plane.
  virtual void AddToScene() {}
  // The screen point over plane point (x, y).
  glm::vec2 Screen(float x, float y) const {
    return glm::vec2(camera->WorldToScreenPoint({x, y, 0}));
  }
  bool Painted(float x, float y) const {
    int tx = static_cast<int>((x + 0.5f) * kSize), ty = static_cast<int>((y + 0.5f) * kSize);
    return !(plane.texture().Get(tx, ty) == before[static_cast<std::size_t>(ty * kSize + tx)]);
  }
  void Frame(bool held, glm::vec2 at, bool pressed = false, bool released = false) {
    InputState in;
    in.pointerHeld = held;
    in.pointerPressed = pressed;
    in.pointerReleased = released;
    in.pointer = at;
    engine.Frame(in, 1.0 / 60);
  }
  void Down(glm::vec2 at) { Frame(true, at, true); }
  void Drag(glm::vec2 at) { Frame(true, at); }
  void Up(glm::vec2 at) { Frame(false, at, false, true); }

  Engine engine;
  Camera* camera = nullptr;
  Surface plane;
  SpherePainter* painter = nullptr;
  ScreenHitInput* input = nullptr;
  std::vector<Rgba8> before;
};

TEST_F(ScreenHitTest, PaintsWhereThePointerRaisedByTheTouchOffsetHits) {
  Frame(false, Screen(0, 0));  // pointer up: nothing happens
  EXPECT_FALSE(Painted(0, 0));
  input->touchOffset = 100;
  Down(Screen(0, 0));
  // 100 pixels up from the centre, on the plane 2 units away.
  Ray ray = camera->ScreenPointToRay(input->AimPoint(Screen(0, 0)));
  glm::vec3 aim = ray.GetPoint(-ray.origin.z / ray.direction.z);
  EXPECT_NEAR(aim.y, 100.0f / 960.0f * 2.0f * 2.0f * std::tan(glm::radians(30.0f)), 1e-3f);
  EXPECT_TRUE(Painted(aim.x, aim.y));
  EXPECT_FALSE(Painted(0, 0));
  EXPECT_TRUE(input->stroking());
}

TEST_F(ScreenHitTest, AFastDragBetweenTwoFarHitsLeavesNoGap) {
  struct Case {
    float spacing;
    bool continuous;
  };
  // The default spacing leaves no gap; stamps ten brush widths apart would.
  for (Case c : {Case{input->spacing, true}, Case{10.0f, false}}) {
    plane.texture().pixels() = before;
    input->spacing = c.spacing;
    Down(Screen(-0.42f, 0.1f));
    Drag(Screen(0.42f, -0.1f));  // 0.86 units in one frame: 20 brush radii
    Up(Screen(0.42f, -0.1f));
    int gaps = 0;
    for (float t = 0; t <= 1.0f; t += 0.002f) gaps += !Painted(-0.42f + 0.84f * t, 0.1f - 0.2f * t);
    EXPECT_EQ(gaps == 0, c.continuous) << "spacing " << c.spacing << ": " << gaps << " gaps";
  }
}

TEST_F(ScreenHitTest, AReleaseOrAMissEndsTheStroke) {
  // Release, then a new touch far away: nothing painted in between.
  Down(Screen(-0.3f, 0.2f));
  Up(Screen(-0.3f, 0.2f));
  Down(Screen(0.3f, 0.2f));
  EXPECT_TRUE(Painted(-0.3f, 0.2f));
  EXPECT_TRUE(Painted(0.3f, 0.2f));
  EXPECT_FALSE(Painted(0.0f, 0.2f));
  // A frame whose ray misses the plane ends the stroke too.
  Drag(Screen(-0.3f, -0.2f));
  Drag(Screen(-0.3f, 1.5f));  // off the plane
  EXPECT_FALSE(input->stroking());
  Drag(Screen(0.3f, -0.2f));
  EXPECT_TRUE(Painted(-0.3f, -0.2f));
  EXPECT_TRUE(Painted(0.3f, -0.2f));
  EXPECT_FALSE(Painted(0.0f, -0.2f));
  // A new press starts a new stroke even without a release frame in between.
  Down(Screen(-0.3f, -0.4f));
  Down(Screen(0.3f, -0.4f));
  EXPECT_FALSE(Painted(0.0f, -0.4f));
}

TEST_F(ScreenHitTest, APointerHeldStillKeepsPainting) {
  painter->opacity = 0.5f;
  Down(Screen(0, 0));
  int x = kSize / 2, y = kSize / 2;
  EXPECT_EQ(plane.texture().Get(x, y).r, 128);
  Drag(Screen(0, 0));
  EXPECT_EQ(plane.texture().Get(x, y).r, 64);
}

TEST_F(ScreenHitTest, TheLayerMaskAndTheInputsFlagDecideThePainterDoesNot) {
  struct Case {
    std::uint32_t mask;
    bool inputOn, painterOn, paints;
  };
  for (Case c : {Case{LayerBit(kPaintLayer), true, true, true},
                 Case{LayerBit(kPaintLayer), true, false, true},  // the painter's flag is no gate
                 Case{LayerBit(kPaintLayer), false, true, false},
                 Case{LayerBit(0) | LayerBit(3), true, true, false}}) {
    plane.texture().pixels() = before;
    input->layerMask = c.mask;
    input->SetEnabled(c.inputOn);
    painter->SetEnabled(c.painterOn);
    Down(Screen(0, 0));
    Up(Screen(0, 0));
    EXPECT_EQ(Painted(0, 0), c.paints)
        << "mask " << c.mask << " input " << c.inputOn << " painter " << c.painterOn;
  }
}

// A second surface ("cover") hangs in front of the plane, over its left half, the way the hair
// hangs over the face: a closed cover lets strokes through to the plane, an open one takes them.
// A plain collider (no paintable texture) hangs in front of the right half.
class ScreenHitCoverTest : public ScreenHitTest {
 protected:
  void AddToScene() override {
    cover = AddSurface(engine, "Cover", MakePlane(), kSize);
    cover.object->SetLayer(kPaintLayer);
    cover.object->transform().SetPosition({-0.25f, 0, -0.3f});
    cover.object->transform().SetLocalScale({0.5f, 1.0f, 1.0f});
    cover.object->AddComponent<MeshCollider>().mesh = cover.renderer->mesh;
    Object& wall = engine.CreateObject("wall");
    wall.SetLayer(kPaintLayer);
    wall.transform().SetPosition({0.25f, 0, -0.3f});
    wall.AddComponent<BoxCollider>().size = {0.5f, 1.0f, 0.01f};
  }
  Surface cover;
};

TEST_F(ScreenHitCoverTest, ClosedTexturesInFrontDoNotBlockTheStroke) {
  const std::vector<Rgba8> coverBefore = cover.texture().pixels();
  auto coverPainted = [&] { return cover.texture().pixels() != coverBefore; };
  struct Case {
    int coverGroup, planeGroup;
    bool planePainted, coverTakesIt;
  };
  for (Case c :
       {Case{PaintableTexture::kClosedGroup, 0, true, false}, Case{0, 0, false, true},
        Case{0, PaintableTexture::kClosedGroup, false, true},
        Case{3, 0, true, false},  // open, but to another painter's group
        Case{PaintableTexture::kClosedGroup, PaintableTexture::kClosedGroup, false, false}}) {
    plane.texture().pixels() = before;
    cover.texture().pixels() = coverBefore;
    cover.paintable->group = c.coverGroup;
    plane.paintable->group = c.planeGroup;
    // The camera sees the cover at plane x = -0.3 (it lies 0.3 nearer, off centre).
    Down(Screen(-0.3f, 0.1f));
    Up(Screen(-0.3f, 0.1f));
    EXPECT_EQ(Painted(-0.3f, 0.1f), c.planePainted) << c.coverGroup << " over " << c.planeGroup;
    EXPECT_EQ(coverPainted(), c.coverTakesIt) << c.coverGroup << " over " << c.planeGroup;
  }
  // Anything that is not a paintable surface still blocks.
  plane.texture().pixels() = before;
  cover.paintable->group = PaintableTexture::kClosedGroup;
  plane.paintable->group = 0;
  Down(Screen(0.3f, 0.1f));
  Up(Screen(0.3f, 0.1f));
  EXPECT_FALSE(Painted(0.3f, 0.1f));
  EXPECT_FALSE(input->stroking());
}

TEST_F(ScreenHitTest, WithoutAMainCameraNothingIsPainted) {
  camera->SetEnabled(false);
  Down(Screen(0, 0));
  Drag(Screen(0.1f, 0));
  EXPECT_EQ(plane.texture().pixels(), before);
}

}  // namespace
}  // namespace gs
