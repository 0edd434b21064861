// Offscreen rendering of meshes: colours, materials shared and swapped, texture offsets, partial
// texture uploads, blend shapes, transparency and lighting.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "scene_parts.h"

namespace gs::rendertest {
namespace {

// The components 0.2, 0.4 and 0.6 as bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153.
const Pixel kBackground{51, 102, 153, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class MeshRenderTest : public OffscreenTest {};

TEST_F(MeshRenderTest, UnlitQuadShowsItsColourOverTheBackground) {
  LoadSceneNow(*engine, [&] {
    AddCamera();
    AddMesh(*engine, "quad", MakeQuad(), Unlit({1.0f, 0.5f, 0.0f, 1.0f}));
  });
  FrameAndRender();
  // 0.5 * 255 is 127.5, so the green byte depends on rounding; the tolerance of 2 absorbs that.
  EXPECT_PRED3(Near, Centre(), (Pixel{255, 128, 0}), 2) << Centre();
  // Two opposite corners must still show the background, otherwise a quad stretched over the whole
  // target would pass too.
  EXPECT_PRED3(Near, At(1, 1), kBackground, 1) << At(1, 1);
  EXPECT_PRED3(Near, At(kWidth - 2, kHeight - 2), kBackground, 1);
  EXPECT_EQ(target->renderer().stats().meshDraws, 1);
}

TEST_F(MeshRenderTest, MultisamplingSoftensMeshEdgesOnlyWhenAskedFor) {
  LoadSceneNow(*engine, [&] {
    // A black background under a white quad makes the red channel a direct measure of how much of
    // a pixel is covered.
    AddCamera({0, 0, 0, 1});
    auto& r = AddMesh(*engine, "tilted", MakeQuad(1.6f), Unlit({1, 1, 1, 1}));
    // The tilt keeps the edges off the pixel grid. Edges parallel to it could cover whole pixels
    // and leave nothing to soften.
    r.transform().SetEulerAngles({0, 0, 17});
  });
  auto partlyCovered = [&] {
    FrameAndRender();
    int n = 0;
    // Counts pixels that are neither nearly black nor nearly white, those with red from 21 to 234.
    // Each comparison adds 0 or 1 to the count.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += At(x, y).r > 20 && At(x, y).r < 235;
    return n;
  };
  ASSERT_GT(target->samples(), 1) << "the driver offers no multisampling";
  EXPECT_GT(partlyCovered(), 40);
  // The call returns the sample count now in use. With none, each pixel takes either the quad's
  // colour or the background, so the count must fall to exactly zero.
  EXPECT_EQ(target->renderer().SetSceneSamples(0), 0);
  EXPECT_EQ(partlyCovered(), 0);
}

TEST_F(MeshRenderTest, NoMainCameraClearsAndDrawsNothing) {
  LoadSceneNow(*engine, [&] { AddMesh(*engine, "quad", MakeQuad(), Unlit({1, 0, 0, 1})); });
  FrameAndRender();
  EXPECT_EQ(target->renderer().stats().meshDraws, 0);
  EXPECT_FALSE(Near(Centre(), kRed, 40));
}

// Left half red, right half green, nearest filtering, repeating.
TexturePtr TwoColourTexture() {
  // With two texels, each covers half of the u range. Nearest filtering keeps the halves pure, and
  // repeating lets an offset lookup wrap: u = 0.75 moved by 0.5 becomes 1.25 and reads the red
  // texel at 0.25.
  auto t = std::make_shared<Texture>("two", 2, 1);
  t->Set(0, 0, {255, 0, 0, 255});
  t->Set(1, 0, {0, 255, 0, 255});
  t->linearFilter = false;
  t->repeat = true;
  return t;
}

TEST_F(MeshRenderTest, SharedMaterialOffsetChangesEveryRendererAndSlotsSwapAlone) {
  // Both renderers hold the same material pointer, which is what lets one edit reach both.
  MaterialPtr shared = Unlit(glm::vec4(1.0f), TwoColourTexture());
  MeshRenderer* right = nullptr;
  LoadSceneNow(*engine, [&] {
    AddCamera();
    AddMesh(*engine, "left", MakeQuad(1.0f), shared, {-0.7f, 0, 0});
    right = &AddMesh(*engine, "right", MakeQuad(1.0f), shared, {0.7f, 0, 0});
  });
  // Quad centres on screen (x) and a point in the left quarter of each quad.
  auto leftQuarter = [&](float worldX) {
    Camera* cam = Camera::main();
    return cam->WorldToScreenPoint({worldX - 0.25f, 0, 0});
  };
  FrameAndRender();
  // Both points lie at the same height, so ay serves for both quads. The camera stays still, so
  // these pixels remain valid for the later frames.
  glm::vec3 a = leftQuarter(-0.7f), b = leftQuarter(0.7f);
  int ay = static_cast<int>(a.y), ax = static_cast<int>(a.x), bx = static_cast<int>(b.x);
  EXPECT_PRED3(Near, At(ax, ay), kRed, 2) << At(ax, ay);
  EXPECT_PRED3(Near, At(bx, ay), kRed, 2) << At(bx, ay);

  // Half of a two-texel texture is one texel, so a point that read red now reads green.
  shared->mainTextureOffset = {0.5f, 0};  // the asset moves: both renderers follow
  FrameAndRender();
  EXPECT_PRED3(Near, At(ax, ay), kGreen, 2) << At(ax, ay);
  EXPECT_PRED3(Near, At(bx, ay), kGreen, 2) << At(bx, ay);

  // This replaces the pointer in one renderer's slot and leaves the shared material untouched, so
  // the left quad must stay green.
  right->materials[0] = Unlit({0, 0, 1, 1});  // one renderer's slot is swapped
  FrameAndRender();
  EXPECT_PRED3(Near, At(ax, ay), kGreen, 2) << At(ax, ay);
  EXPECT_PRED3(Near, At(bx, ay), kBlue, 2) << At(bx, ay);
}

TEST_F(MeshRenderTest, SubMeshesUseTheirOwnSlotsAndTheLastSlotRepeats) {
  auto mesh = MakeQuad();
  // Two more squares 0.2 in front: the bottom-left quarter as sub-mesh 1, the bottom-right as 2.
  mesh->positions.insert(mesh->positions.end(), {{-1, -1, -0.2f},
                                                 {0, -1, -0.2f},
                                                 {-1, 0, -0.2f},
                                                 {0, 0, -0.2f},
                                                 {0, -1, -0.2f},
                                                 {1, -1, -0.2f},
                                                 {0, 0, -0.2f},
                                                 {1, 0, -0.2f}});
  // Normals and texture coordinates must have one entry per position. resize keeps the quad's own
  // entries and fills in only those for the eight new vertices.
  mesh->normals.resize(mesh->positions.size(), {0, 0, -1});
  mesh->uvs.resize(mesh->positions.size(), {0, 0});
  // The quad uses vertices 0 to 3, so the new squares use 4 to 7 and 8 to 11. Each takes six
  // indices, which gives the ranges starting at 6 and 12 below.
  mesh->indices.insert(mesh->indices.end(), {4, 6, 5, 5, 6, 7, 8, 10, 9, 9, 10, 11});
  mesh->subMeshes = {{0, 6}, {6, 6}, {12, 6}};
  LoadSceneNow(*engine, [&] {
    AddCamera();
    auto& r = AddMesh(*engine, "quad", mesh, Unlit({1, 1, 1, 1}));
    r.materials.push_back(Unlit({1, 0, 0, 1}));  // slots: white, red; sub-mesh 2 repeats red
  });
  FrameAndRender();
  Camera* cam = Camera::main();
  glm::vec3 l = cam->WorldToScreenPoint({-0.5f, -0.5f, -0.2f});
  glm::vec3 r = cam->WorldToScreenPoint({0.5f, -0.5f, -0.2f});
  // A point in the upper half, which neither of the front squares covers, so it shows sub-mesh 0
  // in white.
  glm::vec3 top = cam->WorldToScreenPoint({0, 0.5f, 0});
  EXPECT_PRED3(Near, At(static_cast<int>(top.x), static_cast<int>(top.y)), (Pixel{255, 255, 255}),
               2);
  EXPECT_PRED3(Near, At(static_cast<int>(l.x), static_cast<int>(l.y)), kRed, 2);
  EXPECT_PRED3(Near, At(static_cast<int>(r.x), static_cast<int>(r.y)), kRed, 2);
  // Sub-meshes 1 and 2 share the red material but still count as separate draws.
  EXPECT_EQ(target->renderer().stats().meshDraws, 3);
}

TEST_F(MeshRenderTest, OnlyTheDirtyRectangleOfATextureIsUploaded) {
  auto texture = std::make_shared<Texture>("paint", 16, 16, Rgba8{255, 255, 255, 255});
  texture->linearFilter = false;
  LoadSceneNow(*engine, [&] {
    AddCamera();
    AddMesh(*engine, "quad", MakeQuad(), Unlit(glm::vec4(1.0f), texture));
  });
  FrameAndRender();
  // The first use sends the whole texture, 256 texels. The counter covers one render only, so it
  // reads 0 after the next frame, in which nothing was painted.
  EXPECT_EQ(target->renderer().stats().texelsUploaded, 16 * 16);
  FrameAndRender();
  EXPECT_EQ(target->renderer().stats().texelsUploaded, 0);

  // Paint a 4x4 block in the upper-right area: texels x 10..13, y 10..13.
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) texture->Set(x, y, {0, 0, 0, 255});
  FrameAndRender();
  // Texels 10 to 13 in both directions make 4 * 4 = 16, exactly the painted block and not whole
  // rows of the texture.
  EXPECT_EQ(target->renderer().stats().texelsUploaded, 16);
  Camera* cam = Camera::main();
  // Maps texel coordinates to the quad, which spans -1 to 1: 12 becomes 12 / 16 * 2 - 1 = 0.5 and
  // 4 becomes -0.5. Texel coordinate 12 is the middle of the painted block, away from its edges.
  auto screenOfTexel = [&](float tx, float ty) {
    glm::vec3 p = cam->WorldToScreenPoint({tx / 16.0f * 2.0f - 1.0f, ty / 16.0f * 2.0f - 1.0f, 0});
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_PRED3(Near, screenOfTexel(12, 12), (Pixel{0, 0, 0}), 2) << screenOfTexel(12, 12);
  // These two points share a row or a column with the block, so a block uploaded with its axes
  // mixed up or stretched along one of them would show here.
  EXPECT_PRED3(Near, screenOfTexel(4, 12), (Pixel{255, 255, 255}), 2);
  EXPECT_PRED3(Near, screenOfTexel(12, 4), (Pixel{255, 255, 255}), 2);
}

TEST_F(MeshRenderTest, AnEditedMeshIsSentAgainOnlyAfterItsVersionChanges) {
  auto mesh = MakeQuad(1.0f);
  LoadSceneNow(*engine, [&] {
    AddCamera();
    AddMesh(*engine, "quad", mesh, Unlit({1, 0, 0, 1}));
  });
  FrameAndRender();
  EXPECT_EQ(target->renderer().stats().meshUploads, 1);
  int small = CountNear(kRed);
  FrameAndRender();
  EXPECT_EQ(target->renderer().stats().meshUploads, 0);
  for (auto& p : mesh->positions) p *= 2.0f;
  // The positions were edited in place, which leaves the mesh pointer the same; Touch is what
  // marks the mesh as changed for the renderer.
  mesh->Touch();
  FrameAndRender();
  EXPECT_EQ(target->renderer().stats().meshUploads, 1);
  // Doubling both sides gives four times the area. Asking for more than three times leaves room
  // for pixels lost at the edges.
  EXPECT_GT(CountNear(kRed), small * 3);
}

TEST_F(MeshRenderTest, BlendShapeWeightsDeformTheDrawnMeshEveryTimeTheyChange) {
  auto mesh = MakeQuad();
  // "stretch" lifts the top edge by one unit at weight 100.
  mesh->blendShapes.push_back({"stretch", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}}, {}});
  SkinnedMeshRenderer* skin = nullptr;
  LoadSceneNow(*engine, [&] {
    AddCamera();
    // Placed lower than the centre to leave room for the top edge to rise.
    skin = &AddMesh<SkinnedMeshRenderer>(*engine, "face", mesh, Unlit({1, 0, 0, 1}), {0, -0.4f, 0});
  });
  auto redPixels = [&] {
    FrameAndRender();
    return CountNear(kRed, 4);
  };
  // The quad is two units high, so lifting its top by one unit gives 1.5 times the area at weight
  // 100, 1.25 times at 50 and 1.125 times at 25. The limits below sit a little under or between
  // these figures.
  int rest = redPixels();
  skin->SetBlendShapeWeight(0, 100);
  int full = redPixels();
  // From here the weights go down. Offsets added to the already deformed vertices instead of the
  // original ones would keep growing the quad, and the checks on half, quarter and back would
  // fail.
  skin->SetBlendShapeWeight(0, 50);
  int half = redPixels();
  skin->SetBlendShapeWeight(0, 25);
  int quarter = redPixels();
  skin->SetBlendShapeWeight(0, 0);
  int back = redPixels();
  EXPECT_GT(full, rest * 1.4);
  EXPECT_GT(half, rest * 1.15);
  EXPECT_LT(half, full * 0.9);
  EXPECT_LT(quarter, half);
  EXPECT_GT(quarter, rest);
  // Exact equality is intended: weight 0 must bring back the very same picture, with no remainder
  // of the earlier shapes.
  EXPECT_EQ(back, rest);
}

TEST_F(MeshRenderTest, TransparentMaterialsBlendAndOpaqueOnesHideWhatIsBehind) {
  auto glass = Unlit({1, 0, 0, 0.5f});
  glass->transparent = true;
  LoadSceneNow(*engine, [&] {
    AddCamera({0, 0, 0, 1});
    // Greater z is farther from the camera, so this blue quad lies behind the glass at z = 0 and
    // in front of the green square at z = 2.
    AddMesh(*engine, "back", MakeQuad(3.0f), Unlit({0, 0, 1, 1}), {0, 0, 1});
    AddMesh(*engine, "glass", MakeQuad(1.0f), glass, {-0.6f, 0, 0});
    // An opaque green square behind the blue one never shows.
    AddMesh(*engine, "hidden", MakeQuad(1.0f), Unlit({0, 1, 0, 1}), {0.6f, 0, 2});
  });
  FrameAndRender();
  Camera* cam = Camera::main();
  glm::vec3 g = cam->WorldToScreenPoint({-0.6f, 0, 0}), h = cam->WorldToScreenPoint({0.6f, 0, 0});
  // Half red over blue: 0.5 * 255 is about 128 in red, and the remaining half of the blue gives
  // 128 as well.
  EXPECT_PRED3(Near, At(static_cast<int>(g.x), static_cast<int>(g.y)), (Pixel{128, 0, 128}), 2)
      << At(static_cast<int>(g.x), static_cast<int>(g.y));
  EXPECT_PRED3(Near, At(static_cast<int>(h.x), static_cast<int>(h.y)), kBlue, 2);
}

TEST_F(MeshRenderTest, LitSphereIsBrighterTowardsTheLightAndNeverBlack) {
  LoadSceneNow(*engine, [&] {
    AddCamera({0, 0, 0, 1});
    auto& r =
        AddMesh(*engine, "ball", MakeSphere(1.2f), MakeMaterial("skin", {0.8f, 0.8f, 0.8f, 1}));
    // Rim light is switched off so that it cannot brighten either of the compared points.
    r.material()->rimLight = 0;
  });
  FrameAndRender();
  Camera* cam = Camera::main();
  auto at = [&](glm::vec3 p) {
    glm::vec3 s = cam->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // The two points mirror each other through the middle of the picture, at the same depth, so the
  // difference in brightness comes from the direction of the light.
  Pixel lit = at({-0.6f, 0.6f, -0.7f}), shade = at({0.6f, -0.6f, -0.7f});
  EXPECT_GT(lit.r, shade.r + 40) << lit << " vs " << shade;
  EXPECT_GT(shade.r, 40) << "the ambient keeps the shadow side visible";
}

}  // namespace
}  // namespace gs::rendertest
