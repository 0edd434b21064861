// One frame as the renderer sees it: plain values with no tie to objects or components. The
// extraction step fills it from a running scene; a test or a tool can also fill one by hand. The
// meshes, materials and textures it points at are owned elsewhere and must outlive the Render
// that draws it.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace gs {

// One directional light and a two-colour (sky/ground) ambient, in sRGB.
struct SceneLighting {
  glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.55f));
  glm::vec3 lightColor{0.93f, 0.88f, 0.82f};
  glm::vec3 skyColor{0.80f, 0.76f, 0.88f};
  glm::vec3 groundColor{0.72f, 0.58f, 0.62f};
};

// The eye of the 3D pass. The axes are the camera's own (world space, unit length); billboards
// face the camera along them and transparent meshes sort along `forward`.
struct FrameCamera {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// One sub-mesh to draw. `owner` is whoever keeps `mesh` alive (the shared mesh itself, or the
// object whose deformed copy it is): the renderer's GPU copy is dropped when it expires, and a
// different owner at the same address means a different mesh.
struct MeshDraw {
  const Mesh* mesh = nullptr;
  std::weak_ptr<const void> owner;
  const Material* material = nullptr;  // null: the default white lit material
  Mesh::SubMesh range;                 // checked against the mesh's indices
  glm::mat4 model{1.0f};
  int sortingOrder = 0;
};

struct FrameData {
  glm::ivec2 viewport{0};  // target pixels
  glm::vec2 screen{1.0f};  // the pixels the interface is laid out in (scaled to the viewport)
  glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};
  // No camera: only the clear colour and the interface are drawn.
  std::optional<FrameCamera> camera;
  // The scene's own light; without one the renderer lights the meshes with its default.
  std::optional<SceneLighting> light;
  std::vector<MeshDraw> meshes;  // scene order; the renderer sorts them
  DrawLists lists;               // billboards and interface quads

  // Empties the frame, keeping the vectors' room for the next one.
  void Clear() {
    viewport = glm::ivec2(0);
    screen = glm::vec2(1.0f);
    clearColor = glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    camera.reset();
    light.reset();
    meshes.clear();
    lists.Clear();
  }
};

}  // namespace gs
