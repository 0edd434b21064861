// The frame extraction hands the renderer what a scene shows: one draw per sub-mesh of each
// enabled mesh renderer in scene order, the main camera's view and a projection of the target's
// aspect, the scene light, the collected draw lists and the interface's screen size; on a small
// scene of known parts and on the shipped showcase.
#include "platform/render/extract/frame_extract.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "content/showcase/showcase.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/draw_list_service.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_light.h"
#include "render_fixture.h"
#include "scene_parts.h"

namespace gs::rendertest {
namespace {

// A portrait screen of aspect 0.5625. Most tests extract for a target of another size, so that
// mixing up the screen and the target shows.
constexpr int kScreenW = 90, kScreenH = 160;

class FrameExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    engine = std::make_unique<Engine>(EngineConfig{1, kScreenW, kScreenH});
  }
  // The engine goes first, while stderr is still muted, so whatever it logs on the way out stays
  // out of the test output.
  void TearDown() override {
    engine.reset();
    Log::MuteStderr(false);
  }
  // The tag is what the extraction goes by when it looks for the main camera; a test below changes
  // it to make the camera disappear. Turning about two axes keeps the view and the direction
  // vectors off the world axes, so swapped or default vectors would not match by chance.
  Camera& AddCamera(glm::vec3 at) {
    Object& o = engine->CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({10, 20, 0});
    Camera& c = o.AddComponent<Camera>();
    c.fieldOfView = 35;
    c.nearClipPlane = 0.2f;
    c.farClipPlane = 40;
    c.backgroundColor = {0.3f, 0.2f, 0.1f, 1.0f};
    return c;
  }
  std::unique_ptr<Engine> engine;
  FrameData frame;
};

// Seven renderers are set up but only three of them give draws, four in total: two from "first"
// and one each from "second" and "broken".
TEST_F(FrameExtractTest, GivesOneDrawPerSubMeshOfEachEnabledRendererInSceneOrder) {
  auto twoParts = MakeQuad();
  // The quad has 6 indices, so three more make 9, and the second part {6, 3} ends exactly at the
  // last one.
  twoParts->indices.insert(twoParts->indices.end(), {0, 1, 2});
  twoParts->subMeshes = {{0, 6}, {6, 3}};
  auto broken = MakeQuad();
  // The range {3, 9} would end at index 12 while the quad has 6. Only this part is dropped; the
  // valid first part must still be drawn.
  broken->subMeshes = {{0, 6}, {3, 9}};  // the second part runs past the indices
  MaterialPtr a = Unlit({1, 0, 0, 1}), b = Unlit({0, 1, 0, 1}), c = Unlit({0, 0, 1, 1});
  MeshRenderer *first = nullptr, *second = nullptr, *fourth = nullptr;
  LoadSceneNow(*engine, [&] {
    first = &AddMesh(*engine, "first", twoParts, a, {1, 2, 3});
    // The second slot belongs to the second sub-mesh, so the two draws of this renderer carry
    // materials a and b in that order.
    first->materials.push_back(b);
    first->sortingOrder = 4;
    second = &AddMesh(*engine, "second", MakeQuad(), c);
    AddMesh(*engine, "switched off", MakeQuad(), a).SetEnabled(false);
    AddMesh(*engine, "no mesh", nullptr, a);
    AddMesh(*engine, "no triangles", std::make_shared<Mesh>(), a);
    // The null material is deliberate: the draw must still appear, with a null material pointer,
    // rather than be left out.
    fourth = &AddMesh(*engine, "broken", broken, nullptr, {0, -1, 0});
    AddMesh(*engine, "inactive", MakeQuad(), a).gameObject().SetActive(false);
  });
  engine->Frame({}, kStep);
  ExtractFrame(*engine, 100, 200, frame);

  struct Expected {
    const MeshRenderer* renderer;
    const Material* material;
    Mesh::SubMesh range;
  };
  const Expected expected[] = {
      {first, a.get(), {0, 6}},
      {first, b.get(), {6, 3}},
      {second, c.get(), {0, 6}},
      {fourth, nullptr, {0, 6}},
  };
  // This has to be an ASSERT, because the loop below indexes frame.meshes by the expected count.
  ASSERT_EQ(frame.meshes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const MeshDraw& d = frame.meshes[i];
    const Expected& e = expected[i];
    EXPECT_EQ(d.mesh, e.renderer->mesh.get());
    EXPECT_EQ(d.material, e.material);
    EXPECT_EQ(d.range.first, e.range.first);
    EXPECT_EQ(d.range.count, e.range.count);
    EXPECT_EQ(d.model, e.renderer->transform().localToWorld());
    EXPECT_EQ(d.sortingOrder, e.renderer->sortingOrder);
    // The owner is a weak reference, so it has to be locked before the comparison. For a plain
    // renderer it refers to the shared mesh itself, the object that the raw mesh pointer depends
    // on.
    EXPECT_EQ(d.owner.lock(), std::static_pointer_cast<const void>(e.renderer->mesh));
  }
}

// With a blend shape weight set, the renderer draws a mesh of its own instead of the shared asset.
// Owning the asset would say nothing about the lifetime of that mesh, so the draw names the game
// object as its owner.
TEST_F(FrameExtractTest, ADeformedMeshIsOwnedByItsObject) {
  auto mesh = MakeQuad();
  // One offset for each of the quad's four vertices; the weight of 50 set below makes the drawn
  // mesh differ from the asset.
  mesh->blendShapes.push_back({"push", std::vector<glm::vec3>(4, {0, 0, 1}), {}});
  SkinnedMeshRenderer* skinned = nullptr;
  LoadSceneNow(*engine, [&] {
    skinned = &AddMesh<SkinnedMeshRenderer>(*engine, "face", mesh, Unlit({1, 1, 1, 1}));
    skinned->SetBlendShapeWeight(0, 50);
  });
  engine->Frame({}, kStep);
  ExtractFrame(*engine, 100, 200, frame);
  ASSERT_EQ(frame.meshes.size(), 1u);
  EXPECT_EQ(frame.meshes[0].mesh, skinned->drawnMesh());
  EXPECT_NE(frame.meshes[0].mesh, mesh.get());
  EXPECT_EQ(frame.meshes[0].owner.lock(),
            std::static_pointer_cast<const void>(skinned->gameObject().Weak().lock()));
}

TEST_F(FrameExtractTest, TakesTheMainCameraTheSceneLightAndTheScreen) {
  Camera* camera = nullptr;
  SceneLight* light = nullptr;
  LoadSceneNow(*engine, [&] {
    camera = &AddCamera({1, 2, -6});
    light = &engine->CreateObject("light").AddComponent<SceneLight>();
    light->lightColor = {0.5f, 0.25f, 1.0f};
  });
  engine->Frame({}, kStep);
  // The target's aspect is 300 / 200 = 1.5, while the engine's screen gives 90 / 160 = 0.5625. The
  // projection must use the first, and frame.screen must still report the second.
  ExtractFrame(*engine, 300, 200, frame);

  EXPECT_EQ(frame.viewport, glm::ivec2(300, 200));
  EXPECT_EQ(frame.screen, glm::vec2(kScreenW, kScreenH));
  EXPECT_EQ(frame.clearColor, camera->backgroundColor);
  ASSERT_TRUE(frame.camera);
  EXPECT_EQ(frame.camera->view, camera->viewMatrix());
  // The target's aspect, not the engine screen's.
  EXPECT_EQ(frame.camera->projection,
            glm::perspectiveLH_NO(glm::radians(35.0f), 1.5f, 0.2f, 40.0f));
  EXPECT_EQ(frame.camera->position, camera->transform().position());
  EXPECT_EQ(frame.camera->forward, camera->transform().forward());
  EXPECT_EQ(frame.camera->right, camera->transform().right());
  EXPECT_EQ(frame.camera->up, camera->transform().up());
  ASSERT_TRUE(frame.light);
  EXPECT_EQ(frame.light->lightColor, light->lightColor);

  // A switched-off light and a scene without a main camera leave both out.
  light->SetEnabled(false);
  camera->gameObject().SetTag("Untagged");
  // The same FrameData is filled again without running an engine frame in between. The camera and
  // light left by the first extraction must therefore be cleared, and the background colour must
  // fall back to the default.
  ExtractFrame(*engine, 300, 200, frame);
  EXPECT_FALSE(frame.camera);
  EXPECT_FALSE(frame.light);
  EXPECT_EQ(frame.clearColor, FrameData{}.clearColor);
}

TEST_F(FrameExtractTest, CollectsTheDrawListsInSourceOrderAndForgetsTheLastFrame) {
  auto at = [](float x) {
    UiQuad q;
    q.min = {x, 0};
    return q;
  };
  // The source below captures this count by reference, so the test can change how much it emits
  // between two extractions without registering it again.
  int quads = 3;
  engine->Service<DrawListService>().AddSource(5, [&, at](DrawLists& lists) {
    for (int i = 0; i < quads; ++i) lists.ui.push_back(at(static_cast<float>(i)));
  });
  // Registered second but with the lower order number, so its quad must come first; registration
  // order alone would put it last.
  engine->Service<DrawListService>().AddSource(1, [at](DrawLists& lists) {
    lists.ui.push_back(at(-1));
    lists.billboards.push_back({});
  });
  ExtractFrame(*engine, 10, 10, frame);
  // One quad at x = -1 from source 1, then x = 0, 1 and 2 from source 5, which makes four.
  ASSERT_EQ(frame.lists.ui.size(), 4u);
  EXPECT_EQ(frame.lists.ui[0].min.x, -1) << "the lower source is drawn first (below)";
  EXPECT_EQ(frame.lists.ui[3].min.x, 2);
  EXPECT_EQ(frame.lists.billboards.size(), 1u);

  quads = 1;
  ExtractFrame(*engine, 10, 10, frame);
  // One quad from each source. Had the lists been appended to the previous frame's, there would be
  // 4 + 2 = 6.
  EXPECT_EQ(frame.lists.ui.size(), 2u);
}

// The shipped showcase: the draws are those of its enabled renderers, part by part, in order.
TEST_F(FrameExtractTest, TheShowcaseGivesEveryPartOfEveryEnabledRendererAndItsCamera) {
  // Registration is looked up statically, not through this engine, so another test in the same
  // process may already have registered the scene.
  if (!SceneManager::IsRegistered("showcase")) content::RegisterShowcaseScene();
  engine->scenes().LoadScene("showcase");
  for (int i = 0; i < 30; ++i) engine->Frame({}, kStep);
  ExtractFrame(*engine, kScreenW, kScreenH, frame);

  // Rebuilds the expected draws from the live scene: the drawn mesh is listed once per sub-mesh,
  // in the order the engine returns the renderers. Index ranges are not checked here, so a
  // showcase mesh with a broken part would make the counts differ.
  std::vector<const Mesh*> parts;
  for (MeshRenderer* r : engine->FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || !r->drawnMesh()) continue;
    for (int s = 0; s < r->drawnMesh()->subMeshCount(); ++s) parts.push_back(r->drawnMesh());
  }
  // Keeps the comparison from passing on a scene that is empty or nearly so.
  ASSERT_GT(parts.size(), 3u);
  ASSERT_EQ(frame.meshes.size(), parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(frame.meshes[i].mesh, parts[i]) << i;
  ASSERT_TRUE(frame.camera);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(frame.camera->position, Camera::main()->transform().position());
  EXPECT_FALSE(frame.lists.ui.empty());
}

}  // namespace
}  // namespace gs::rendertest
