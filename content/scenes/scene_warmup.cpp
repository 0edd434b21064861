// Warming a level scene's texel maps and triangle trees while it loads.
#include "content/scenes/scene_warmup.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/renderers.h"

namespace content {

bool WarmTexelMap(const gs::PaintableTexture& paint) {
  // The same request the paintable texture makes: its slot's triangles at the size of the
  // slot's texture (or its own size when the slot has none).
  auto* renderer = paint.gameObject().GetComponent<gs::MeshRenderer>();
  if (!renderer || !renderer->mesh || paint.slot < 0 ||
      paint.slot >= static_cast<int>(renderer->materials.size()))
    return true;
  const gs::MaterialPtr& material = renderer->materials[static_cast<std::size_t>(paint.slot)];
  if (!material) return true;
  const gs::MeshPtr& mesh = renderer->mesh;
  if (mesh->uvs.empty() || mesh->uvs.size() != mesh->positions.size()) return true;
  int width = paint.width, height = paint.height;
  if (material->mainTexture) {
    width = material->mainTexture->width();
    height = material->mainTexture->height();
  }
  std::vector<gs::Mesh::SubMesh> parts;
  const int materialCount = static_cast<int>(renderer->materials.size());
  for (int i = 0; i < mesh->subMeshCount(); ++i)
    if (std::min(i, materialCount - 1) == paint.slot) parts.push_back(mesh->subMesh(i));
  if (parts.empty() || width <= 0 || height <= 0) return true;
  // A failing mesh fails again, with its message, when the paintable texture wakes.
  try {
    return gs::PaintService::Of(paint).PrepareTexelMap(mesh, parts, width, height, paint.padding);
  } catch (const std::exception&) {
    return true;
  }
}

void WarmTriangleTree(const gs::MeshCollider& collider) {
  if (collider.mesh) collider.gameObject().engine().Service<gs::MeshBvhCache>().Get(collider.mesh);
}

}  // namespace content
