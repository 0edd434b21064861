// The renderer draws a FrameData filled by hand, with no engine at all: the clear colour, a mesh
// seen through the frame's camera, the sorting order, the frame's own light, interface quads laid
// out in the frame's screen pixels, and draws it must skip without failing.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/frame_data.h"
#include "platform/backend/offscreen/offscreen.h"
#include "render_fixture.h"
#include "scene_parts.h"

namespace gs::rendertest {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 128;
const Pixel kClear{51, 102, 153, 255};

// A camera at (0, 0, -5) looking along +Z, as the scene tests place theirs.
FrameCamera LookingAlongZ(glm::vec3 position = {0, 0, -5}) {
  FrameCamera eye;
  eye.position = position;
  eye.view = glm::lookAtLH(position, position + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  eye.projection = glm::perspectiveLH_NO(
      glm::radians(40.0f), static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.05f, 100.0f);
  return eye;
}

class FrameDataRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error, 0);
    if (!target) GTEST_SKIP() << "EGL offscreen rendering is unavailable here: " << error;
    frame.viewport = {kWidth, kHeight};
    frame.screen = {kWidth, kHeight};
    frame.clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
  }
  void TearDown() override {
    target.reset();
    Log::MuteStderr(false);
  }

  MeshDraw Draw(const MaterialPtr& material, glm::vec3 at = glm::vec3(0.0f), int sortingOrder = 0) {
    MeshDraw d;
    d.mesh = quad.get();
    d.owner = quad;
    d.material = material.get();
    d.range = quad->subMesh(0);
    d.model = glm::translate(glm::mat4(1.0f), at);
    d.sortingOrder = sortingOrder;
    return d;
  }
  void RenderFrame() {
    target->Render(frame);
    ASSERT_TRUE(target->ReadPixels(pixels));
  }
  Pixel At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  Pixel Centre() const { return At(kWidth / 2, kHeight / 2); }

  std::unique_ptr<OffscreenTarget> target;
  FrameData frame;
  std::vector<std::uint8_t> pixels;
  MeshPtr quad = MakeQuad();
  MaterialPtr red = Unlit({1, 0, 0, 1});
  MaterialPtr green = Unlit({0, 1, 0, 1});
};

TEST_F(FrameDataRenderTest, AFrameWithoutCameraShowsItsClearColourAndNoMeshes) {
  frame.meshes.push_back(Draw(red));
  RenderFrame();
  EXPECT_PRED3(Near, Centre(), kClear, 1) << Centre();
  EXPECT_PRED3(Near, At(0, 0), kClear, 1) << At(0, 0);
  EXPECT_EQ(target->renderer().stats().meshDraws, 0);
}

TEST_F(FrameDataRenderTest, AQuadOfKnownColourFillsTheMiddleSeenThroughTheFrameCamera) {
  const MaterialPtr orange =
      Unlit({1.0f, 0.5f, 0.0f, 1.0f});  // outlives the frame that points at it
  frame.camera = LookingAlongZ();
  frame.meshes.push_back(Draw(orange));
  RenderFrame();
  EXPECT_PRED3(Near, Centre(), (Pixel{255, 128, 0}), 2) << Centre();
  EXPECT_PRED3(Near, At(1, 1), kClear, 1) << At(1, 1);
  EXPECT_EQ(target->renderer().stats().meshDraws, 1);

  // The same quad seen from far to the right is out of view: the camera is the frame's.
  frame.camera = LookingAlongZ({30, 0, -5});
  RenderFrame();
  EXPECT_PRED3(Near, Centre(), kClear, 1) << Centre();
}

// Two quads at one depth: the later draw wins at equal depth, and the sorting order decides which
// draw is later, whatever order the frame lists them in.
TEST_F(FrameDataRenderTest, SortingOrderDecidesWhichOfTwoQuadsShows) {
  struct Case {
    const char* name;
    int redOrder, greenOrder;
    Pixel shown;
  };
  const Case cases[] = {
      {"listed order when equal", 0, 0, {0, 255, 0, 255}},
      {"red sorted after green", 1, 0, {255, 0, 0, 255}},
      {"green sorted after red", -1, 0, {0, 255, 0, 255}},
  };
  frame.camera = LookingAlongZ();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.meshes = {Draw(red, {0, 0, 0}, c.redOrder), Draw(green, {0, 0, 0}, c.greenOrder)};
    RenderFrame();
    EXPECT_PRED3(Near, Centre(), c.shown, 2) << Centre();
  }
}

TEST_F(FrameDataRenderTest, TheFrameLightReplacesTheRendererDefault) {
  auto lit = MakeMaterial("lit", glm::vec4(1.0f));
  lit->rimLight = 0;
  frame.camera = LookingAlongZ();
  frame.meshes.push_back(Draw(lit));
  RenderFrame();
  const Pixel byDefault = Centre();
  EXPECT_GT(byDefault.r + byDefault.g + byDefault.b, 150) << byDefault;

  frame.light = SceneLighting{{0, 0, -1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  RenderFrame();
  EXPECT_PRED3(Near, Centre(), (Pixel{0, 0, 0}), 12) << Centre();
}

// The interface is laid out in the frame's screen pixels and scaled to the viewport.
TEST_F(FrameDataRenderTest, InterfaceRectsAreScaledFromTheFrameScreenToTheViewport) {
  struct Case {
    const char* name;
    glm::vec2 screen;
    glm::ivec2 inside, outside;  // target pixels
  };
  const Case cases[] = {
      {"same size", {kWidth, kHeight}, {15, 15}, {25, 15}},
      {"half size screen", {kWidth / 2, kHeight / 2}, {35, 30}, {45, 30}},
  };
  UiQuad rect;
  rect.min = {10, 10};
  rect.max = {20, 20};
  rect.color = {1, 1, 0, 1};
  frame.lists.ui.push_back(rect);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.screen = c.screen;
    RenderFrame();
    const Pixel in = At(c.inside.x, c.inside.y), out = At(c.outside.x, c.outside.y);
    EXPECT_PRED3(Near, in, (Pixel{255, 255, 0}), 1) << in;
    EXPECT_PRED3(Near, out, kClear, 1) << out;
    EXPECT_EQ(target->renderer().stats().uiQuads, 1);
  }
}

// Frame data may come from anywhere: draws with no mesh, no triangles or a range outside the
// indices are skipped.
TEST_F(FrameDataRenderTest, DrawsThatCannotBeDrawnAreSkipped) {
  frame.camera = LookingAlongZ();
  auto empty = std::make_shared<Mesh>();
  MeshDraw noMesh = Draw(red);
  noMesh.mesh = nullptr;
  MeshDraw noTriangles = Draw(red);
  noTriangles.mesh = empty.get();
  noTriangles.owner = empty;
  MeshDraw pastTheEnd = Draw(red);
  pastTheEnd.range = {3, 6};
  MeshDraw wrapsAround = Draw(red);
  wrapsAround.range = {0xFFFFFFF0u, 0x13u};  // first + count wraps to 3
  frame.meshes = {noMesh, noTriangles, pastTheEnd, wrapsAround, Draw(green)};
  RenderFrame();
  EXPECT_EQ(target->renderer().stats().meshDraws, 1);
  EXPECT_PRED3(Near, Centre(), (Pixel{0, 255, 0}), 2) << Centre();
}

}  // namespace
}  // namespace gs::rendertest
