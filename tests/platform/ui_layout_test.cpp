// Rect-transform layout: anchors, pivots, nesting, the canvas scale rule and resizes, and the
// transform's scale and rotation on interface elements.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace gs {
namespace {

using testing::Centered;

// Checks where interface elements land on the screen, comparing pixel rectangles worked out by
// hand with what ScreenRectOf returns. Layout values are in canvas units and are multiplied by the
// canvas scale, 0.5 on the fixture's 540x960 screen; y grows upwards. A table covers single
// elements, and further tests cover nesting, scale and rotation, moves in pixels, other screen
// sizes and objects without a canvas. Expected values hold to a small tolerance because the layout
// works in floats.
void ExpectRect(const glm::vec4& r, const glm::vec4& want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.z, want.z, 1e-3f);
  EXPECT_NEAR(r.w, want.w, 1e-3f);
}

// One row of the table: a layout in canvas units and the pixel rectangle it must give.
struct LayoutCase {
  // Also becomes the suffix of the test's name, so it has to be unique and may hold only letters,
  // digits and underscores.
  const char* name;
  RectLayout layout;
  glm::vec4 screen;  // x0, y0, x1, y1 on a 540x960 screen (scale 0.5)
};

// UiTest derives from the plain gtest base, so the parameter support is mixed in separately.
class LayoutTest : public testing::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectangle) {
  const LayoutCase& c = GetParam();
  Object& o = Element("e", c.layout);
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(o, r));
  ExpectRect(r, c.screen);
  // The anchored position reads back as it was set, and the pivot is the world position.
  auto* rt = o.GetComponent<RectTransform>();
  EXPECT_NEAR(rt->anchoredPosition().x, c.layout.anchoredPosition.x, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, c.layout.anchoredPosition.y, 1e-3f);
  // Goes from the lower-left corner by the pivot's fraction of the size. For the top-left case, x
  // = 10 + 50 * 0 = 10 and y = 895 + 50 * 1 = 945.
  glm::vec2 pivotPx(r.x + (r.z - r.x) * c.layout.pivot.x, r.y + (r.w - r.y) * c.layout.pivot.y);
  EXPECT_NEAR(o.transform().position().x, pivotPx.x, 1e-3f);
  EXPECT_NEAR(o.transform().position().y, pivotPx.y, 1e-3f);
}

// Layouts list anchor minimum, anchor maximum, pivot, anchored position and size delta. The size
// delta adds to the span between the anchors, so with equal anchors it is the size itself. With
// stretch margins the width is 1080 - 100 = 980 units, or 490 pixels from 25 to 515. The top bar
// hangs 40 units, or 20 pixels, below the upper edge at 960, so it ends at 940 and starts 100
// pixels lower.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(LayoutCase{"centre", Centered({200, 100}, {100, 50}), {270, 480, 370, 530}},
                      LayoutCase{"top_left_pivot_top_left",
                                 {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 100}},
                                 {10, 895, 60, 945}},
                      LayoutCase{"bottom_right_pivot_centre",
                                 {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {100, 60}},
                                 {465, 35, 515, 65}},
                      LayoutCase{"stretch_with_margins",
                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
                                 {25, 50, 515, 910}},
                      LayoutCase{"stretch_width_top_bar",
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 200}},
                                 {0, 840, 540, 940}},
                      LayoutCase{"off_centre_pivot",
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}},
                                 {270, 480, 320, 530}}),
    [](const auto& info) { return std::string(info.param.name); });

class NestedLayoutTest : public testing::UiTest {};

TEST_F(NestedLayoutTest, ChildrenLayOutInTheirParentsRectangle) {
  // A 400x400 panel in the top-right corner, a child at its bottom-left with a 10-unit margin.
  Object& panel = Element("panel", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400}});
  // The panel spans 340 to 540 by 760 to 960. The 10-unit margin is 5 pixels and the 50-unit size
  // 25, so the child starts at (345, 765) and ends at (370, 790).
  Object& child = Element("child", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, &panel);
  Object& fill = Element("fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &panel);
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(child, r));
  ExpectRect(r, {345, 765, 370, 790});
  ASSERT_TRUE(ScreenRectOf(fill, r));
  ExpectRect(r, {340, 760, 540, 960});

  // Growing the parent keeps the children's anchored positions; a stretched child follows.
  panel.GetComponent<RectTransform>()->SetSizeDelta({600, 400});
  // The panel's pivot is its top-right corner, so the extra 200 units push the left edge from 340
  // to 240. The child hangs on that edge and moves by the same 100 pixels.
  ASSERT_TRUE(ScreenRectOf(child, r));
  ExpectRect(r, {245, 765, 270, 790});
  ASSERT_TRUE(ScreenRectOf(fill, r));
  ExpectRect(r, {240, 760, 540, 960});
}

TEST_F(NestedLayoutTest, ScaleAndRotationOfTheTransformApply) {
  Object& panel = Element("panel", Centered({200, 100}));
  Object& child = Element("child", Centered({100, 50}, {100, 0}), &panel);
  // Scaling works about the pivot, here the centre. The child's offset grows from 50 to 100
  // pixels, which puts its centre at x = 370, and its 50x25 pixels become 100x50.
  panel.transform().SetLocalScale(glm::vec3(2.0f));
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(panel, r));
  ExpectRect(r, {170, 430, 370, 530});
  ASSERT_TRUE(ScreenRectOf(child, r));  // offset and size double too
  ExpectRect(r, {320, 455, 420, 505});

  panel.transform().SetLocalScale(glm::vec3(1.0f));
  // The panel's 100x50 pixels become 50x100. The child's offset (50, 0) turns into (0, 50), so its
  // centre moves to (270, 530) and its sides swap as well.
  panel.transform().SetLocalEulerAngles(glm::vec3(0, 0, 90));
  ASSERT_TRUE(ScreenRectOf(panel, r));
  ExpectRect(r, {245, 430, 295, 530});
  ASSERT_TRUE(ScreenRectOf(child, r));  // turned a quarter counter-clockwise about the panel
  ExpectRect(r, {257.5f, 505, 282.5f, 555});
  auto* rt = child.GetComponent<RectTransform>();
  EXPECT_TRUE(rt->ContainsScreenPoint({270, 530}));
  // This point was the child's centre before the turn, so the hit check has to take the rotation
  // into account.
  EXPECT_FALSE(rt->ContainsScreenPoint({320, 480}));
}

TEST_F(NestedLayoutTest, MovingTheTransformInScreenPixelsMovesTheAnchoredPosition) {
  Object& e = Element("e", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
  auto* rt = e.GetComponent<RectTransform>();
  EXPECT_NEAR(e.transform().position().x, 50.0f, 1e-4f);
  // The anchor is the lower-left corner, so dividing the pixels by the scale gives the anchored
  // position: 270 / 0.5 = 540 and 480 / 0.5 = 960.
  e.transform().SetPosition(glm::vec3(270, 480, 0));  // what a position tween does
  EXPECT_NEAR(rt->anchoredPosition().x, 540.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 960.0f, 1e-3f);
  rt->SetScreenPosition({0, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);
  // Changing anchors keeps the anchored position: the element jumps to the new anchor.
  rt->SetAnchors({1, 1}, {1, 1});
  EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.transform().position().x, 540.0f, 1e-3f);
  EXPECT_NEAR(e.transform().position().y, 960.0f, 1e-3f);
}

// The scale is the square root of (width / 1080) * (height / 1920), and the canvas size is the
// screen divided by it. For 1080x1080 that is sqrt(1 * 0.5625) = 0.75 and 1080 / 0.75 = 1440. For
// 1920x1080 the two ratios cancel out to 1.
TEST(CanvasScaleTest, GeometricMeanOfTheTwoRatios) {
  struct Case {
    int w, h;
    float scale;
    glm::vec2 size;
  };
  for (const Case& c : {Case{1080, 1920, 1.0f, {1080, 1920}}, Case{540, 960, 0.5f, {1080, 1920}},
                        Case{1080, 1080, 0.75f, {1440, 1440}},
                        Case{1920, 1080, std::sqrt(1920.0f / 1080 * 1080 / 1920), {1920, 1080}}}) {
    // This test has no UiTest fixture, so it mutes and restores the log itself for each engine.
    Log::MuteStderr(true);
    Engine engine(EngineConfig{.seed = 1, .screenWidth = c.w, .screenHeight = c.h});
    Canvas* canvas = nullptr;
    testing::LoadSceneNow(engine,
                          [&] { canvas = &engine.CreateObject("c").AddComponent<Canvas>(); });
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas->size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.size.y, 1e-2f);
    // The canvas transform sits at the middle of the screen in pixels, not in canvas units.
    EXPECT_EQ(canvas->transform().position(), glm::vec3(c.w / 2.0f, c.h / 2.0f, 0));
    Log::MuteStderr(false);
  }
}

class ResizeTest : public testing::UiTest {};

TEST_F(ResizeTest, ElementsKeepTheirAnchorsWhenTheScreenChanges) {
  Object& corner = Element("corner", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 100}});
  Object& centre = Element("centre", Centered({200, 100}, {100, 50}));
  engine.SetScreenSize(1080, 1080);  // scale 0.75, canvas 1440x1440
  Frame();
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(corner, r));
  // At scale 0.75 the offsets become 15 and 22.5 pixels and the side 75, so x runs from 15 to 15 +
  // 75 = 90.
  ExpectRect(r, {15, 1080 - 22.5f - 75, 90, 1080 - 22.5f});
  ASSERT_TRUE(ScreenRectOf(centre, r));
  // The offset (100, 50) is 75 by 37.5 pixels, which puts the centre at (615, 577.5); half the
  // size is again 75 by 37.5.
  ExpectRect(r, {540, 540, 690, 615});
  EXPECT_NEAR(corner.GetComponent<RectTransform>()->anchoredPosition().y, -30.0f, 1e-3f);
}

// One object has a RectTransform but no canvas above it, the other has no RectTransform at all;
// both must report failure through the return value.
TEST_F(ResizeTest, ObjectsOutsideACanvasHaveNoScreenRectangle) {
  Object& loose = engine.CreateObject("loose");
  loose.AddComponent<RectTransform>();
  glm::vec4 r;
  EXPECT_FALSE(ScreenRectOf(loose, r));
  EXPECT_FALSE(ScreenRectOf(engine.CreateObject("plain"), r));
}

}  // namespace
}  // namespace gs
