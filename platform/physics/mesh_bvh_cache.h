// Triangle trees of an engine's meshes, one per mesh and version, shared by the mesh colliders
// that use the same mesh. A mesh whose version grew gets a new tree on its next request. A tree
// reads its mesh's corners in place and keeps the mesh alive.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/physics/triangle_bvh.h"
#include "platform/render/mesh.h"

namespace gs {

class MeshBvhCache : public EngineService {
 public:
  explicit MeshBvhCache(Engine&) {}

  std::shared_ptr<const TriangleBvh> Get(const MeshPtr& mesh);
  // How many trees this cache has built (a second collider on the same mesh builds none).
  int buildCount() const { return _builds; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    std::shared_ptr<const TriangleBvh> bvh;
  };
  std::unordered_map<const Mesh*, Entry> _entries;
  int _builds = 0;
};

}  // namespace gs
