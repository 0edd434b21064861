// Reads one engine frame into plain frame data: the only render code that knows objects and
// components.
#include "platform/render/extract/frame_extract.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list_service.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_light.h"

namespace gs {

namespace {

// Turns a running scene into a flat list of things to draw. ExtractFrame empties the frame,
// records the target and interface sizes and stops there when the target has no area; otherwise it
// fills in the camera, the light, the meshes and the collected draw lists. CameraOf divides by the
// height, so it relies on that early return. AddMeshDraws appends one entry per drawable sub-mesh
// and leaves sorting and uploading to the consumer.
FrameCamera CameraOf(const Camera& camera, int width, int height) {
  FrameCamera eye;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  eye.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                         camera.nearClipPlane, camera.farClipPlane);
  eye.view = camera.viewMatrix();
  eye.position = camera.transform().position();
  eye.forward = camera.transform().forward();
  eye.right = camera.transform().right();
  eye.up = camera.transform().up();
  return eye;
}

void AddMeshDraws(MeshRenderer& renderer, std::vector<MeshDraw>& draws) {
  if (!renderer.enabled()) return;
  const Mesh* mesh = renderer.drawnMesh();
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return;
  // A deformed copy lives as long as the renderer's object; the shared mesh as long as itself.
  std::weak_ptr<const void> owner;
  if (mesh == renderer.mesh.get())
    owner = renderer.mesh;
  else
    owner = renderer.gameObject().Weak();
  glm::mat4 model = renderer.transform().localToWorld();
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    Mesh::SubMesh range = mesh->subMesh(s);
    const std::size_t indices = mesh->indices.size();
    // Subtracting instead of adding first + count avoids wrap-around. With 36 indices, first 30
    // and count 12 is skipped, since 12 exceeds the 6 left.
    if (range.count == 0 || range.first > indices || range.count > indices - range.first) continue;
    const Material* material = nullptr;
    // Sub-meshes beyond the material list reuse its last entry: with 2 materials, sub-mesh 3 takes
    // index 1. An empty list leaves null, the default material.
    if (!renderer.materials.empty())
      material = renderer
                     .materials[std::min<std::size_t>(static_cast<std::size_t>(s),
                                                      renderer.materials.size() - 1)]
                     .get();
    draws.push_back({mesh, owner, material, range, model, renderer.sortingOrder});
  }
}

}  // namespace

void ExtractFrame(Engine& engine, int width, int height, FrameData& frame) {
  frame.Clear();
  frame.viewport = {width, height};
  // At least 1 on each axis, because the interface pass divides by this size.
  frame.screen = {static_cast<float>(std::max(1, engine.screenWidth())),
                  static_cast<float>(std::max(1, engine.screenHeight()))};
  if (width <= 0 || height <= 0) return;

  if (const Camera* camera = Camera::main()) {
    frame.clearColor = camera->backgroundColor;
    frame.camera = CameraOf(*camera, width, height);
  }
  if (const auto* own = engine.FindObjectOfType<SceneLight>(); own && own->enabled())
    frame.light =
        SceneLighting{own->towardsLight, own->lightColor, own->skyColor, own->groundColor};
  engine.ForEachObjectOfType<MeshRenderer>(
      [&frame](MeshRenderer& renderer) { AddMeshDraws(renderer, frame.meshes); });
  // Without the service the lists stay empty, as Clear left them.
  if (auto* service = engine.FindService<DrawListService>()) service->Collect(frame.lists);
}

}  // namespace gs
