// Headless demo of the paint service: a ball with a paintable texture, a scripted drag over it
// through the real input path (pointer -> screen-hit input -> sphere painter), and two pictures
// in the build folder: the painted texture (paint_demo_texture.png) and the ball as the camera
// sees it, traced through the same ray casts (paint_demo_view.png).
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "paint_fixture.h"
#include "platform/core/camera.h"
#include "platform/physics/mesh_collider.h"

namespace gs {
namespace {
using namespace paint_test;
using testing::LoadSceneNow;

// Writes TEXTURE as a PNG with v = 1 at the top.
bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba8>& pixels) {
  std::vector<Rgba8> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      flipped[static_cast<std::size_t>((height - 1 - y) * width + x)] =
          pixels[static_cast<std::size_t>(y * width + x)];
  return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), width * 4) != 0;
}

// A design to reveal: rainbow bands round the ball with white polka dots.
TexturePtr Design(int size) {
  auto t = std::make_shared<Texture>("design", size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec2 uv = TexelUv(x, y, size);
      float h = uv.x * 6.0f;
      glm::vec3 c = glm::clamp(
          glm::vec3(std::fabs(h - 3) - 1, 2 - std::fabs(h - 2), 2 - std::fabs(h - 4)), 0.0f, 1.0f);
      glm::vec2 cell = glm::fract(uv * glm::vec2(24, 12)) - 0.5f;
      if (glm::length(cell) < 0.18f) c = glm::vec3(1);
      c = c * 0.85f + 0.1f;
      t->Set(x, y,
             Rgba8{static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                   static_cast<std::uint8_t>(c.b * 255), 255});
    }
  return t;
}

TEST(PaintDemo, AScriptedDragRevealsTheDesignOnABall) {
  constexpr int kTex = 512;
  Engine engine;
  Camera* camera = nullptr;
  Surface ball;
  ChangeCounter* counter = nullptr;
  LoadSceneNow(engine, [&] {
    auto& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -2});
    camera = &cam.AddComponent<Camera>();
    ball = AddSurface(engine, "Ball", MakeSphere(0.5f, 64, 32), kTex, 0, Rgba8{236, 196, 176, 255});
    ball.object->SetLayer(8);
    ball.object->AddComponent<MeshCollider>().mesh = ball.renderer->mesh;
    auto& tool = engine.CreateObject("painter");
    auto& painter = tool.AddComponent<SpherePainter>();
    painter.radius = 0.05f;
    painter.opacity = 0.5f;
    painter.scale = {1, 1, 10};
    painter.hardness = 0.5f;
    painter.blendMode = {BlendModeKind::Texture, Design(kTex)};
    painter.SetEnabled(false);  // paint lands whatever the painter's flag says
    auto& input = tool.AddComponent<ScreenHitInput>();
    input.layerMask = LayerBit(8);
    input.touchOffset = 40;
    counter = &engine.CreateObject("target").AddComponent<ChangeCounter>(ball.paintable);
    counter->threshold = 0.1f;
  });
  // Screen points over the ball's centre plane (the ball's outline there has radius 0.52).
  auto screen = [&](float x, float y) { return glm::vec2(camera->WorldToScreenPoint({x, y, 0})); };
  auto frame = [&](bool held, glm::vec2 at, bool pressed) {
    InputState in;
    in.pointerHeld = held;
    in.pointerPressed = pressed;
    in.pointerReleased = !held;
    in.pointer = at - glm::vec2(0, 40);  // the finger sits below the brush point
    engine.Frame(in, 1.0 / 60);
  };
  // Five passes left-right-left over the ball, 0.03 units a frame, then one swipe across in two
  // frames, between the passes.
  for (int pass = 0; pass < 5; ++pass) {
    float y = -0.3f + 0.15f * static_cast<float>(pass);
    bool right = pass % 2 == 0;
    for (int k = 0; k <= 24; ++k) {
      float x = -0.36f + 0.03f * static_cast<float>(k);  // past the outline at the ends
      frame(true, screen(right ? x : -x, y), k == 0);
    }
    frame(false, screen(0, y), false);
  }
  frame(true, screen(-0.3f, 0.33f), true);
  frame(true, screen(0.3f, -0.33f), false);
  frame(false, screen(0.3f, -0.33f), false);

  EXPECT_EQ(counter->count(), counter->FullCount());
  EXPECT_GT(counter->count(), kTex * kTex / 20);
  // The swipe is continuous: a point it crosses between two passes is painted.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen(-0.068f, 0.075f)), hit));
  glm::ivec2 t(hit.textureCoord * static_cast<float>(kTex));
  EXPECT_NE(ball.texture().Get(t.x, t.y), (Rgba8{236, 196, 176, 255}));

  std::filesystem::create_directories(GS_TEST_TMP);
  std::string dir = GS_TEST_TMP;
  ASSERT_TRUE(WritePng(dir + "/paint_demo_texture.png", kTex, kTex, ball.texture().pixels()));
  // The ball through the camera: each pixel shows the texel its ray hits, lit from the front.
  constexpr int kView = 320;
  std::vector<Rgba8> view(kView * kView, Rgba8{30, 30, 36, 255});
  glm::vec2 centre = screen(0, 0);
  for (int y = 0; y < kView; ++y)
    for (int x = 0; x < kView; ++x) {
      glm::vec2 at = centre + (glm::vec2(x, y) - kView / 2.0f) * 1.4f;
      if (!Physics::Raycast(camera->ScreenPointToRay(at), hit)) continue;
      Rgba8 c = ball.texture().SampleNearest(hit.textureCoord);
      float light = 0.35f + 0.65f * std::max(0.0f, -hit.normal.z);
      view[static_cast<std::size_t>(y * kView + x)] =
          Rgba8{static_cast<std::uint8_t>(c.r * light), static_cast<std::uint8_t>(c.g * light),
                static_cast<std::uint8_t>(c.b * light), 255};
    }
  ASSERT_TRUE(WritePng(dir + "/paint_demo_view.png", kView, kView, view));
}

}  // namespace
}  // namespace gs
