// Offscreen rendering of the interface quads and world billboards: colours, rounded corners,
// fills, clipping, rotation, coverage textures, list order, PNG output.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/draw_list_service.h"
#include "render_fixture.h"
#include "scene_parts.h"

namespace gs::rendertest {
namespace {

// AddCamera's default background in bytes: 0.2, 0.4 and 0.6 times 255.
const Pixel kBackground{51, 102, 153, 255};

class UiRenderTest : public OffscreenTest {
 protected:
  // Renders a frame whose interface is QUADS (and billboards), over the test camera's background.
  void RenderQuads(std::vector<UiQuad> quads, std::vector<WorldBillboard> billboards = {}) {
    // The draw source reads these members when it is called, so replacing them is enough to change
    // the next picture.
    ui = std::move(quads);
    world = std::move(billboards);
    // Sources stay registered for the engine's life; adding one per call would draw the quads
    // twice on the second call and spoil the blended colours.
    if (!sourceAdded) {
      // The lambda keeps a pointer to this fixture. TearDown destroys the engine before the
      // members go away, so it never outlives the lists it reads.
      engine->Service<DrawListService>().AddSource(0, [this](DrawLists& lists) {
        lists.ui.insert(lists.ui.end(), ui.begin(), ui.end());
        lists.billboards.insert(lists.billboards.end(), world.begin(), world.end());
      });
      sourceAdded = true;
    }
    FrameAndRender();
  }
  void SetUp() override {
    OffscreenTest::SetUp();
    // GTEST_SKIP in the base SetUp returns only from that function, so this one must stop by
    // itself.
    if (IsSkipped()) return;
    LoadSceneNow(*engine, [&] { AddCamera(); });
  }
  static UiQuad Solid(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    return q;
  }

  std::vector<UiQuad> ui;
  std::vector<WorldBillboard> world;
  bool sourceAdded = false;
};

TEST_F(UiRenderTest, SolidQuadCoversExactlyItsPixels) {
  RenderQuads({Solid({10, 20}, {30, 40}, {1, 1, 0, 1})});
  // The quad covers x 10..29 and y 20..39: the minimum edge is included and the maximum is not.
  // Near ignores alpha, so the expected colours may leave it out.
  EXPECT_PRED3(Near, At(10, 20), (Pixel{255, 255, 0}), 1) << At(10, 20);
  EXPECT_PRED3(Near, At(29, 39), (Pixel{255, 255, 0}), 1);
  EXPECT_PRED3(Near, At(9, 25), kBackground, 1) << At(9, 25);
  EXPECT_PRED3(Near, At(30, 25), kBackground, 1) << At(30, 25);
  EXPECT_PRED3(Near, At(20, 40), kBackground, 1) << At(20, 40);
}

TEST_F(UiRenderTest, LaterQuadsDrawOverEarlierOnesAndHalfAlphaBlends) {
  RenderQuads({Solid({0, 0}, {60, 60}, {1, 0, 0, 1}), Solid({20, 20}, {40, 40}, {0, 0, 1, 0.5f})});
  EXPECT_PRED3(Near, At(5, 5), (Pixel{255, 0, 0}), 1);
  // Half of the blue plus half of the red beneath gives 128 in both channels.
  EXPECT_PRED3(Near, At(30, 30), (Pixel{128, 0, 128}), 2) << At(30, 30);
}

TEST_F(UiRenderTest, RoundedCornersAreCutAndTheirEdgeIsAntialiased) {
  RenderQuads({Solid({8, 8}, {88, 88}, {1, 1, 1, 1})});
  // Edits the quad kept by the first call. RenderQuads takes its list by value, so passing the
  // member back in is a copy and not a move onto itself.
  ui[0].cornerRadius = 20;
  RenderQuads(ui);
  // The arc's centre is (28, 28) and its radius 20; this pixel's centre is about 27.6 away, so it
  // is cut.
  EXPECT_PRED3(Near, At(8, 8), kBackground, 1) << "corner pixel " << At(8, 8);
  EXPECT_PRED3(Near, At(48, 8), (Pixel{255, 255, 255}), 1) << "middle of the bottom edge";
  EXPECT_PRED3(Near, At(48, 48), (Pixel{255, 255, 255}), 1);
  // Along the corner's arc there are pixels between background and white.
  int between = 0;
  for (int y = 8; y < 28; ++y)
    for (int x = 8; x < 28; ++x) between += At(x, y).r > kBackground.r + 20 && At(x, y).r < 235;
  EXPECT_GE(between, 10);
}

TEST_F(UiRenderTest, FillModesShowOnlyTheFilledPart) {
  struct Case {
    FillMode mode;
    float amount;
    glm::ivec2 shown, hidden;
  };
  // Quad from (16,32) to (80,96), centre (48,64).
  const Case cases[] = {
      {FillMode::Radial360, 0.25f, {60, 76}, {36, 76}},  // clockwise from the top: top-right only
      {FillMode::Radial360, 0.75f, {36, 52}, {36, 76}},  // all but the top-left quarter
      {FillMode::Horizontal, 0.5f, {30, 64}, {66, 64}},  // from the left
      {FillMode::Vertical, 0.25f, {48, 40}, {48, 64}},   // from the bottom
  };
  // Radial samples lie on the diagonals: (60, 76) is 1/8 of a turn from the top, (36, 52) is 5/8
  // and (36, 76) is 7/8. The horizontal fill ends at x = 16 + 64 * 0.5 = 48, the vertical one at y
  // = 32 + 64 * 0.25 = 48.
  for (const Case& c : cases) {
    UiQuad q = Solid({16, 32}, {80, 96}, {0, 1, 0, 1});
    q.fill = c.mode;
    q.fillAmount = c.amount;
    RenderQuads({q});
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.amount);
    EXPECT_PRED3(Near, At(c.shown.x, c.shown.y), (Pixel{0, 255, 0}), 1) << At(c.shown.x, c.shown.y);
    EXPECT_PRED3(Near, At(c.hidden.x, c.hidden.y), kBackground, 1) << At(c.hidden.x, c.hidden.y);
  }
  UiQuad empty = Solid({16, 32}, {80, 96}, {0, 1, 0, 1});
  empty.fill = FillMode::Radial360;
  empty.fillAmount = 0;
  RenderQuads({empty});
  // The wide tolerance also catches a slightly blended sliver of green, which an empty radial fill
  // must not leave.
  EXPECT_EQ(CountNear({0, 255, 0}, 40), 0);
}

TEST_F(UiRenderTest, ClipRectangleMasksAndRotationTurnsTheQuad) {
  UiQuad clipped = Solid({0, 0}, {96, 20}, {1, 0, 0, 1});
  // The clip is (left, bottom, right, top) in screen pixels, so the quad's right half, from x =
  // 48, disappears.
  clipped.clip = {0, 0, 48, 128};
  UiQuad bar = Solid({28, 60}, {68, 64}, {0, 0, 1, 1});  // 40 x 4, centre (48, 62)
  // A quarter turn in radians about the centre: the bar now spans x 46..50 and y 42..82, so (48,
  // 78) is gained and (62, 62) is lost.
  bar.rotation = 3.14159265f / 2;
  RenderQuads({clipped, bar});
  EXPECT_PRED3(Near, At(20, 10), (Pixel{255, 0, 0}), 1);
  EXPECT_PRED3(Near, At(70, 10), kBackground, 1);
  EXPECT_PRED3(Near, At(48, 78), (Pixel{0, 0, 255}), 2) << At(48, 78);  // now vertical
  EXPECT_PRED3(Near, At(62, 62), kBackground, 1) << At(62, 62);
}

TEST_F(UiRenderTest, CoverageTexturesTintWithTheQuadColourAndImagesMultiply) {
  // A 2x1 atlas: left texel fully covered (black rgb, alpha 255), right texel empty.
  auto atlas = std::make_shared<Texture>("atlas", 2, 1, Rgba8{0, 0, 0, 0});
  // The covered texel is black on purpose: a white result shows that only its alpha is used and
  // the colour comes from the quad.
  atlas->Set(0, 0, {0, 0, 0, 255});
  // Linear filtering would mix the two texels and soften the sharp border expected at x = 30.
  atlas->linearFilter = false;
  UiQuad glyph = Solid({10, 10}, {50, 30}, {1, 1, 1, 1});
  glyph.texture = atlas;
  glyph.textureIsCoverage = true;
  auto image = std::make_shared<Texture>("image", 1, 1, Rgba8{255, 128, 0, 255});
  UiQuad sprite = Solid({10, 60}, {50, 90}, {1, 1, 1, 1});
  sprite.texture = image;
  RenderQuads({glyph, sprite});
  EXPECT_PRED3(Near, At(20, 20), (Pixel{255, 255, 255}), 1) << At(20, 20);
  EXPECT_PRED3(Near, At(40, 20), kBackground, 1) << At(40, 20);
  EXPECT_PRED3(Near, At(30, 75), (Pixel{255, 128, 0}), 1) << At(30, 75);
}

TEST_F(UiRenderTest, InterfaceIsLaidOutInEngineScreenPixelsAndScaledToTheTarget) {
  // The engine thinks the screen is half the target's size: the quad covers twice the pixels.
  engine->SetScreenSize(kWidth / 2, kHeight / 2);
  // The scale is 96 / 48 = 2, so this 24 x 32 quad fills 48 x 64 target pixels; (46, 62) is just
  // inside and (50, 66) just outside.
  RenderQuads({Solid({0, 0}, {24, 32}, {1, 0, 1, 1})});
  EXPECT_PRED3(Near, At(46, 62), (Pixel{255, 0, 255}), 1);
  EXPECT_PRED3(Near, At(50, 66), kBackground, 1);
}

TEST_F(UiRenderTest, BillboardsAreSoftDotsBehindTheInterface) {
  WorldBillboard dot;
  // The origin lies straight ahead of the camera, so the dot appears at the centre of the picture.
  dot.center = {0, 0, 0};
  dot.size = glm::vec2(1.0f);
  dot.color = {1, 1, 1, 1};
  RenderQuads({}, {dot});
  EXPECT_PRED3(Near, Centre(), (Pixel{255, 255, 255}), 3) << Centre();
  EXPECT_EQ(target->renderer().stats().billboards, 1);
  Camera* cam = Camera::main();
  // The dot's radius is 0.5, so 0.45 is nine tenths of the way out, where it must have faded.
  glm::vec3 rim = cam->WorldToScreenPoint({0.45f, 0, 0});
  Pixel edge = At(static_cast<int>(rim.x), static_cast<int>(rim.y));
  EXPECT_LT(edge.r, 200) << "the dot fades towards its edge " << edge;
  // The black quad covers the whole target; a billboard drawn after the interface would show
  // through at the centre.
  RenderQuads({Solid({0, 0}, {96, 128}, {0, 0, 0, 1})}, {dot});
  EXPECT_PRED3(Near, Centre(), (Pixel{0, 0, 0}), 1);
}

TEST_F(UiRenderTest, PngIsUprightAndOpaque) {
  RenderQuads({Solid({0, 64}, {96, 128}, {1, 0, 0, 0.5f})});  // top half, half transparent
  std::string path = std::string(GS_TEST_TMP) + "/ui_upright.png";
  std::filesystem::create_directories(GS_TEST_TMP);
  std::string error;
  ASSERT_TRUE(target->WritePng(path, &error)) << error;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb expand the pixels to RGBA, so p[3] can be read whatever the
  // file holds.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  auto png = [&](int x, int yFromTop) {
    // Rows in the loaded image run from the top, the opposite of At, so a picture written upside
    // down would swap the two samples.
    const unsigned char* p = data + (static_cast<std::size_t>(yFromTop) * w + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  Pixel top = png(10, 2), bottom = png(10, kHeight - 3);
  // Both samples are copies, so the image can be freed before the checks.
  stbi_image_free(data);
  // Half red over the background: (255 + 51) / 2 = 153, 102 / 2 = 51 and 153 / 2 = 76.5.
  EXPECT_PRED3(Near, top, (Pixel{153, 51, 77}), 2) << top;
  EXPECT_PRED3(Near, bottom, kBackground, 1) << bottom;
  // The half-transparent quad must not leave its alpha in the file, or viewers would show the
  // picture as see-through.
  EXPECT_EQ(top.a, 255);
  EXPECT_FALSE(target->WritePng("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace gs::rendertest
