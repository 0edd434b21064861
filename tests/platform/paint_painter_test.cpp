// The sphere painter on paintable textures: which texels a stamp changes and to what, the
// ellipsoid, paint groups, the texture blend mode, dirty rectangles and taking over textures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "paint_fixture.h"
#include "platform/core/log.h"

namespace gs {
namespace {
using namespace paint_test;
using testing::LoadSceneNow;
using testing::RunFrames;

constexpr int kSize = 64;

class PlanePaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      plane = AddSurface(engine, "Face", MakePlane(), kSize);
      painter = &AddPainter(engine, 0.2f);
    });
    before = plane.texture().pixels();
  }
  // Distance in plane units between texel (x, y)'s point and (cx, cy).
  static float Distance(int x, int y, float cx, float cy) {
    glm::vec2 uv = TexelUv(x, y, kSize);
    return glm::length(glm::vec2(uv.x - 0.5f - cx, uv.y - 0.5f - cy));
  }
  Engine engine;
  Surface plane;
  SpherePainter* painter = nullptr;
  std::vector<Rgba8> before;
};

TEST_F(PlanePaintTest, AStampChangesTheTexelsInsideTheSphereAndNoOthers) {
  const float r = painter->radius;
  PaintResult result = painter->PaintAt({0.1f, -0.05f, 0.0f}, {0, 0, 1});
  auto changed = ChangedMask(plane.texture(), before);
  const float halfTexel = 0.5f / kSize;
  int inside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float d = Distance(x, y, 0.1f, -0.05f);
      bool painted = changed[static_cast<std::size_t>(y * kSize + x)];
      if (d < r - halfTexel) {
        EXPECT_TRUE(painted) << x << "," << y;
        EXPECT_EQ(plane.texture().Get(x, y), (Rgba8{0, 0, 0, 255}));
        ++inside;
      } else if (d > r + halfTexel) {
        EXPECT_FALSE(painted) << x << "," << y;
      }
    }
  EXPECT_GT(inside, 400);
  EXPECT_EQ(result.changed, CountTrue(changed));
  EXPECT_EQ(result.textures, 1);
  // The texture the material started with is never painted.
  EXPECT_EQ(plane.original->pixels(), before);
  EXPECT_EQ(plane.renderer->materials[0]->mainTexture, plane.paintable->texture());
}

TEST_F(PlanePaintTest, OpacityAndFalloffSetTheMixOfEachTexel) {
  struct Case {
    float opacity, hardness;
  };
  for (Case c : {Case{0.5f, 0.5f}, Case{1.0f, 0.0f}, Case{0.3f, 1.0f}, Case{0.8f, 0.25f}}) {
    plane.texture().Fill(kWhite);
    painter->opacity = c.opacity;
    painter->hardness = c.hardness;
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float d = Distance(x, y, 0, 0) / painter->radius;
        float strength = d >= 1 ? 0 : (d <= c.hardness ? 1 : (1 - d) / (1 - c.hardness));
        float expected = 255.0f - 255.0f * c.opacity * strength;
        EXPECT_NEAR(plane.texture().Get(x, y).r, expected, 1.01f)
            << "opacity " << c.opacity << " hardness " << c.hardness << " at " << x << "," << y;
      }
  }
}

TEST_F(PlanePaintTest, TheScaleStretchesTheSphereAlongThePaintersAxes) {
  // Painting along +z with x stretched twice: an ellipse twice as wide as high.
  painter->scale = {2.0f, 1.0f, 1.0f};
  painter->PaintAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  auto changed = ChangedMask(plane.texture(), before);
  const float r = painter->radius, e = 0.6f / kSize;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      glm::vec2 p = TexelUv(x, y, kSize) - 0.5f;
      float d = std::sqrt(p.x * p.x / (4 * r * r) + p.y * p.y / (r * r));
      bool painted = changed[static_cast<std::size_t>(y * kSize + x)];
      if (d < 1 - e / r) {
        EXPECT_TRUE(painted) << x << "," << y;
      }
      if (d > 1 + e / r) {
        EXPECT_FALSE(painted) << x << "," << y;
      }
    }
  // With the up vector along x, the long axis turns to y.
  plane.texture().Fill(kWhite);
  painter->PaintAt({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(plane.texture().Get(kSize / 2, kSize / 2 + 20), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(plane.texture().Get(kSize / 2 + 20, kSize / 2), kWhite);
}

TEST_F(PlanePaintTest, ThePaintedObjectsTransformIsFollowed) {
  // Moved, turned half round about y (so it faces +z) and scaled twice.
  plane.object->transform().SetPosition({3, 1, 0});
  plane.object->transform().SetEulerAngles({0, 180, 0});
  plane.object->transform().SetLocalScale(glm::vec3(2.0f));
  painter->radius = 0.2f;
  painter->PaintAt({3.4f, 1.0f, 0.0f}, {0, 0, -1});
  // World (3.4, 1) is local (-0.2, 0): texel column 0.3 * 64; the world radius 0.2 is 0.1 local.
  auto changed = ChangedMask(plane.texture(), before);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float d = Distance(x, y, -0.2f, 0.0f);
      bool painted = changed[static_cast<std::size_t>(y * kSize + x)];
      if (d < 0.1f - 0.5f / kSize) {
        EXPECT_TRUE(painted) << x << "," << y;
      }
      if (d > 0.1f + 0.5f / kSize) {
        EXPECT_FALSE(painted) << x << "," << y;
      }
    }
}

TEST_F(PlanePaintTest, TheTextureBlendModeRevealsTheDesignAtTheSameUv) {
  // Same size and half size design textures; a tint multiplies the design.
  for (int designSize : {kSize, kSize / 2}) {
    plane.texture().Fill(kWhite);
    auto design = std::make_shared<Texture>("design", designSize, designSize);
    for (int y = 0; y < designSize; ++y)
      for (int x = 0; x < designSize; ++x)
        design->Set(x, y,
                    Rgba8{static_cast<std::uint8_t>(x * 255 / designSize),
                          static_cast<std::uint8_t>(y * 255 / designSize), 100, 255});
    painter->blendMode = {BlendModeKind::Texture, design};
    painter->color = {1.0f, 0.5f, 1.0f, 1.0f};
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    int checked = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (Distance(x, y, 0, 0) > painter->radius - 1.0f / kSize) continue;
        Rgba8 want = design->SampleNearest(TexelUv(x, y, kSize));
        Rgba8 got = plane.texture().Get(x, y);
        EXPECT_EQ(got.r, want.r) << x << "," << y;
        EXPECT_NEAR(got.g, want.g * 0.5f, 1.0f) << x << "," << y;
        EXPECT_EQ(got.b, want.b);
        ++checked;
      }
    EXPECT_GT(checked, 400);
  }
  // Without a texture the texture mode paints nothing (and says so once).
  LogCapture log;
  plane.texture().Fill(kWhite);
  before = plane.texture().pixels();
  painter->blendMode.texture = nullptr;
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(plane.texture().pixels(), before);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PlanePaintTest, AStampMarksTheRectangleOfTheTexelsItChanged) {
  plane.texture().TakeDirty();
  EXPECT_TRUE(plane.paintable->dirty().Empty());
  painter->radius = 0.1f;
  painter->PaintAt({-0.3f, 0.2f, 0}, {0, 0, 1});
  auto changed = ChangedMask(plane.texture(), before);
  DirtyRect want{kSize, kSize, 0, 0};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (changed[static_cast<std::size_t>(y * kSize + x)])
        want = {std::min(want.x0, x), std::min(want.y0, y), std::max(want.x1, x + 1),
                std::max(want.y1, y + 1)};
  DirtyRect got = plane.texture().TakeDirty();
  EXPECT_EQ(got.x0, want.x0);
  EXPECT_EQ(got.y0, want.y0);
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_LT((got.x1 - got.x0) * (got.y1 - got.y0), kSize * kSize / 4);
  // A stamp that changes nothing (the same paint again) leaves no dirty rectangle.
  painter->PaintAt({-0.3f, 0.2f, 0}, {0, 0, 1});
  EXPECT_TRUE(plane.texture().TakeDirty().Empty());
}

TEST_F(PlanePaintTest, BadBrushSettingsPaintNothingAndDoNotCrash) {
  struct Case {
    const char* what;
    float radius, opacity;
    glm::vec3 scale, point;
  };
  const float nan = std::nanf("");
  for (Case c : {Case{"zero radius", 0, 1, glm::vec3(1), glm::vec3(0)},
                 Case{"negative radius", -1, 1, glm::vec3(1), glm::vec3(0)},
                 Case{"zero opacity", 0.2f, 0, glm::vec3(1), glm::vec3(0)},
                 Case{"flat scale", 0.2f, 1, glm::vec3(1, 0, 1), glm::vec3(0)},
                 Case{"point not a number", 0.2f, 1, glm::vec3(1), glm::vec3(nan, 0, 0)}}) {
    painter->radius = c.radius;
    painter->opacity = c.opacity;
    painter->scale = c.scale;
    painter->PaintAt(c.point, {0, 0, 1});
    EXPECT_EQ(plane.texture().pixels(), before) << c.what;
  }
}

// Paint groups: the painter paints the textures of its own group, never the closed group, and
// whatever its own enabled flag says.
TEST(PaintGroupTest, APainterPaintsOnlyTexturesOfItsGroupAndNeverClosedOnes) {
  Engine engine;
  Surface open, other, closed, inactive;
  SpherePainter* painter = nullptr;
  LoadSceneNow(engine, [&] {
    open = AddSurface(engine, "Open", MakePlane(), 16, 0);
    other = AddSurface(engine, "Other", MakePlane(), 16, 1);
    closed = AddSurface(engine, "Closed", MakePlane(), 16, PaintableTexture::kClosedGroup);
    inactive = AddSurface(engine, "Inactive", MakePlane(), 16, 0);
    inactive.object->SetActive(false);
    painter = &AddPainter(engine, 0.3f);
  });
  ASSERT_TRUE(inactive.paintable);
  struct Case {
    int painterGroup;
    bool painterEnabled;
    bool open, other, closed;
  };
  for (Case c : {Case{0, true, true, false, false}, Case{0, false, true, false, false},
                 Case{1, false, false, true, false},
                 Case{PaintableTexture::kClosedGroup, true, false, false, false}}) {
    for (Surface* s : {&open, &other, &closed}) s->texture().Fill(kWhite);
    painter->group = c.painterGroup;
    painter->SetEnabled(c.painterEnabled);
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    auto painted = [](Surface& s) { return s.texture().Get(8, 8) == Rgba8{0, 0, 0, 255}; };
    EXPECT_EQ(painted(open), c.open) << "painter group " << c.painterGroup;
    EXPECT_EQ(painted(other), c.other) << "painter group " << c.painterGroup;
    EXPECT_EQ(painted(closed), c.closed) << "painter group " << c.painterGroup;
  }
  // Closing and opening is just the group value.
  open.texture().Fill(kWhite);
  painter->group = 0;
  open.paintable->group = PaintableTexture::kClosedGroup;
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(open.texture().Get(8, 8), kWhite);
  open.paintable->group = 0;
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(open.texture().Get(8, 8), (Rgba8{0, 0, 0, 255}));
  // An object that is not active is not painted (it was never even set up).
  EXPECT_EQ(inactive.paintable->texture(), nullptr);
}

// On a sphere: the z axis of the painter is the painting direction; (1, 1, 10) reaches round
// the curve, and surfaces facing away are left alone unless asked for.
class SpherePaintTest : public ::testing::Test {
 protected:
  static constexpr int kTex = 128;
  static constexpr float kRadius = 0.5f;
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      ball = AddSurface(engine, "Ball", MakeSphere(kRadius, 96, 48), kTex);
      painter = &AddPainter(engine, 0.1f);
    });
    ASSERT_TRUE(ball.paintable->ready());
    before = ball.texture().pixels();
  }
  // The ideal surface point of texel (x, y).
  static glm::vec3 PointOf(int x, int y) { return SpherePoint(TexelUv(x, y, kTex)) * kRadius; }
  // Classifies every texel away from the poles with INSIDE (true: must be painted, false: must
  // not, empty: too close to call) and checks the texture.
  template <class F>
  void ExpectPainted(F inside, const char* what) {
    auto changed = ChangedMask(ball.texture(), before);
    int must = 0;
    for (int y = 4; y < kTex - 4; ++y)
      for (int x = 0; x < kTex; ++x) {
        std::optional<bool> want = inside(PointOf(x, y));
        if (!want) continue;
        must += *want;
        EXPECT_EQ(changed[static_cast<std::size_t>(y * kTex + x)], *want)
            << what << " texel " << x << "," << y;
      }
    EXPECT_GT(must, 20) << what;
  }
  Engine engine;
  Surface ball;
  SpherePainter* painter = nullptr;
  std::vector<Rgba8> before;
};

TEST_F(SpherePaintTest, ASphereStampPaintsTheSurfaceWithinItsRadius) {
  glm::vec3 hit(0, 0, -kRadius);  // front of the ball, painted along +z
  painter->PaintAt(hit, {0, 0, 1});
  const float r = painter->radius, e = 0.02f;
  ExpectPainted(
      [&](glm::vec3 p) -> std::optional<bool> {
        float d = glm::length(p - hit);
        if (d < r - e) return true;
        if (d > r + e) return false;
        return std::nullopt;
      },
      "sphere");
}

TEST_F(SpherePaintTest, ALongStampReachesRoundTheCurveButNotTheBack) {
  glm::vec3 hit(0, 0, -kRadius);
  painter->radius = 0.4f;
  // Texel (95, 98) lies 0.375 off the painting axis but 0.41 from the hit point: a round stamp
  // misses it, a long one reaches it.
  const std::size_t deep = 98 * kTex + 95;
  painter->PaintAt(hit, {0, 0, 1});
  EXPECT_EQ(ball.texture().pixels()[deep], before[deep]);
  ball.texture().pixels() = before;

  painter->scale = {1, 1, 10};
  painter->PaintAt(hit, {0, 0, 1});
  EXPECT_EQ(ball.texture().pixels()[deep], (Rgba8{0, 0, 0, 255}));
  const float r = painter->radius, e = 0.02f;
  // Inside: within r of the painting axis (the ellipsoid is 20 r deep), on the front half.
  auto withinAxis = [&](bool backToo) {
    return [&, backToo](glm::vec3 p) -> std::optional<bool> {
      float lateral = glm::length(glm::vec2(p.x, p.y));
      if (std::fabs(p.z) < 0.05f) return std::nullopt;  // the rim: normals about sideways
      bool front = p.z < 0;
      if (lateral < r - e) return front || backToo;
      if (lateral > r + e) return false;
      return std::nullopt;
    };
  };
  ExpectPainted(withinAxis(false), "front only");

  ball.texture().pixels() = before;
  painter->paintBackFaces = true;
  painter->PaintAt(hit, {0, 0, 1});
  ExpectPainted(withinAxis(true), "back faces too");
}

TEST_F(SpherePaintTest, SkinnedMeshesArePaintedWhereTheUndeformedMeshIs) {
  // A blend shape that pushes the whole ball 1 unit along +x; at full weight the drawn mesh
  // has moved but paint still lands on the mesh as authored.
  Engine other;
  Surface skin;
  SpherePainter* brush = nullptr;
  LoadSceneNow(other, [&] {
    auto mesh = MakeSphere(kRadius, 32, 16);
    mesh->blendShapes.push_back(
        {"shift", std::vector<glm::vec3>(mesh->vertexCount(), {1, 0, 0}), {}});
    auto& o = other.CreateObject("Skin");
    auto& r = o.AddComponent<SkinnedMeshRenderer>();
    r.mesh = mesh;
    r.materials = {MakeMaterial("skin", glm::vec4(1), std::make_shared<Texture>("t", 32, 32))};
    r.SetBlendShapeWeight(0, 100);
    skin.object = &o;
    skin.renderer = &r;
    skin.paintable = &o.AddComponent<PaintableTexture>();
    brush = &AddPainter(other, 0.1f);
  });
  auto start = skin.texture().pixels();
  brush->PaintAt({1, 0, -kRadius}, {0, 0, 1});  // where it is drawn
  EXPECT_EQ(skin.texture().pixels(), start);
  brush->PaintAt({0, 0, -kRadius}, {0, 0, 1});  // where the mesh is authored
  EXPECT_NE(skin.texture().pixels(), start);
}

// Taking over the slot's texture: copies, a material of its own, and following the slot.
TEST(PaintableTextureTest, TakesOverTheSlotTextureAndFollowsItWhenReplaced) {
  Engine engine;
  Surface a, b;
  MaterialPtr shared = MakeMaterial(
      "shared", glm::vec4(1), std::make_shared<Texture>("base", 8, 8, Rgba8{10, 20, 30, 255}));
  TexturePtr later = std::make_shared<Texture>("later", 16, 16, Rgba8{200, 0, 0, 255});
  MaterialPtr untextured = MakeMaterial("plain");
  SpherePainter* painter = nullptr;
  struct Switcher : Behaviour<Switcher> {
    MeshRenderer* target = nullptr;
    TexturePtr texture;
    void Awake() override { target->materials[0]->mainTexture = texture; }
  };
  LoadSceneNow(engine, [&] {
    a = AddSurface(engine, "A", MakePlane(), 8);
    b = AddSurface(engine, "B", MakePlane(), 8);
    a.renderer->materials = {shared};
    b.renderer->materials = {shared};
    // Another component sets A's texture on creation, after A took the slot over.
    auto& s = engine.CreateObject("switcher").AddComponent<Switcher>();
    s.target = a.renderer;
    s.texture = later;
    Surface c = AddSurface(engine, "C", MakePlane(), 8);
    c.renderer->materials = {untextured};
    c.paintable->width = 32;
    c.paintable->height = 24;
    painter = &AddPainter(engine, 0.3f);
  });
  // Before the first frame: B has its own copy of the shared material and texture.
  EXPECT_NE(b.renderer->materials[0], shared);
  EXPECT_EQ(b.renderer->materials[0]->name, "shared");
  EXPECT_EQ(b.texture().Get(0, 0), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(shared->mainTexture->name(), "base");
  RunFrames(engine, 1);  // Start: A takes over the texture the switcher put in
  EXPECT_EQ(a.texture().width(), 16);
  EXPECT_EQ(a.texture().Get(3, 3), (Rgba8{200, 0, 0, 255}));
  EXPECT_EQ(a.renderer->materials[0]->mainTexture, a.paintable->texture());
  EXPECT_NE(a.paintable->texture(), later);
  EXPECT_EQ(a.paintable->texelMap()->width(), 16);
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(a.texture().Get(8, 8), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(later->Get(8, 8), (Rgba8{200, 0, 0, 255}));
  EXPECT_EQ(shared->mainTexture->Get(4, 4), (Rgba8{10, 20, 30, 255}));
  // A slot without a texture gets a white one of the paintable's size.
  auto* c = engine.Find("C")->GetComponent<PaintableTexture>();
  EXPECT_EQ(c->texture()->width(), 32);
  EXPECT_EQ(c->texture()->height(), 24);
  EXPECT_EQ(c->texture()->Get(30, 1), kWhite);
  EXPECT_EQ(c->texture()->Get(16, 12), (Rgba8{0, 0, 0, 255}));
  // Replacing the whole material later: the next stamp paints on a copy of the new one.
  auto fresh = MakeMaterial("fresh", glm::vec4(1), std::make_shared<Texture>("f", 8, 8));
  b.renderer->materials[0] = fresh;
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_NE(b.renderer->materials[0], fresh);
  EXPECT_EQ(b.renderer->materials[0]->name, "fresh");
  EXPECT_EQ(b.texture().Get(4, 4), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(fresh->mainTexture->Get(4, 4), kWhite);
}

TEST(PaintableTextureTest, SlotsPaintOnlyTheirOwnSubMesh) {
  // Quads side by side as two sub-meshes with two materials; both use the whole UV square.
  Engine engine;
  PaintableTexture* left = nullptr;
  PaintableTexture* right = nullptr;
  SpherePainter* painter = nullptr;
  LoadSceneNow(engine, [&] {
    auto a = MakePlane(glm::vec3(-1, 0, 0));
    auto b = MakePlane(glm::vec3(1, 0, 0));
    auto mesh = std::make_shared<Mesh>(*a);
    for (auto i : b->indices) mesh->indices.push_back(i + 4);
    mesh->positions.insert(mesh->positions.end(), b->positions.begin(), b->positions.end());
    mesh->normals.insert(mesh->normals.end(), b->normals.begin(), b->normals.end());
    mesh->uvs.insert(mesh->uvs.end(), b->uvs.begin(), b->uvs.end());
    mesh->subMeshes = {{0, 6}, {6, 6}};
    auto& o = engine.CreateObject("Body");
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.materials = {MakeMaterial("l", glm::vec4(1), std::make_shared<Texture>("l", 16, 16)),
                   MakeMaterial("r", glm::vec4(1), std::make_shared<Texture>("r", 16, 16))};
    left = &o.AddComponent<PaintableTexture>(0);
    right = &o.AddComponent<PaintableTexture>(1);
    painter = &AddPainter(engine, 0.2f);
  });
  painter->PaintAt({1, 0, 0}, {0, 0, 1});
  EXPECT_EQ(right->texture()->Get(8, 8), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(left->texture()->Get(8, 8), kWhite);
}

// Bad input: a clear error at creation naming the object, and never a crash while painting.
TEST(PaintableTextureTest, BadInputIsAnErrorAtCreationNamingTheObject) {
  struct Case {
    const char* name;
    std::function<void(Surface&)> spoil;
    const char* says;
  };
  std::vector<Case> cases = {
      {"NoUvs", [](Surface& s) { s.renderer->mesh->uvs.clear(); }, "no texture coordinates"},
      {"ZeroSize",
       [](Surface& s) {
         s.renderer->materials[0]->mainTexture = std::make_shared<Texture>("z", 0, 0);
       },
       "zero size"},
      {"NoSlot", [](Surface& s) { s.paintable->slot = 3; }, "material slot 3"},
      {"NoMesh", [](Surface& s) { s.renderer->mesh = nullptr; }, "no mesh"},
      {"NoRenderer", [](Surface& s) { s.object->RemoveComponent(*s.renderer); },
       "no mesh renderer"},
      {"MadeZero",
       [](Surface& s) {
         s.renderer->materials[0]->mainTexture = nullptr;
         s.paintable->width = 0;
       },
       "zero size"},
  };
  for (const Case& c : cases) {
    Engine engine;
    LogCapture log;
    Surface s;
    SpherePainter* painter = nullptr;
    LoadSceneNow(engine, [&] {
      s = AddSurface(engine, c.name, MakePlane(), 16);
      c.spoil(s);
      painter = &AddPainter(engine, 0.3f);
    });
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
    std::string message = log.Messages(LogLevel::Error)[0];
    EXPECT_NE(message.find(std::string("'") + c.name + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_TRUE(s.paintable->failed());
    EXPECT_THROW(s.paintable->Prepare(), std::invalid_argument);
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    RunFrames(engine, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
  }
}

TEST(PaintableTextureTest, AMeshSpoiledWhilePaintingIsLoggedOnceAndLeftAlone) {
  Engine engine;
  LogCapture log;
  Surface s;
  SpherePainter* painter = nullptr;
  LoadSceneNow(engine, [&] {
    s = AddSurface(engine, "Face", MakePlane(), 16);
    painter = &AddPainter(engine, 0.3f);
  });
  auto spoiled = std::make_shared<Mesh>(*s.renderer->mesh);
  spoiled->uvs.clear();
  s.renderer->mesh = spoiled;
  auto start = s.texture().pixels();
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(s.texture().pixels(), start);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Face'"));
}

}  // namespace
}  // namespace gs
