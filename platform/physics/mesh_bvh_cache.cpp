// Fetching or building the shared triangle tree of a mesh.
#include "platform/physics/mesh_bvh_cache.h"

namespace gs {

std::shared_ptr<const TriangleBvh> MeshBvhCache::Get(const MeshPtr& mesh) {
  if (!mesh) return nullptr;
  Entry& entry = _entries[mesh.get()];
  std::shared_ptr<const Mesh> cached = entry.mesh.lock();
  if (entry.bvh && cached == mesh && entry.version == mesh->version) return entry.bvh;

  // Drop the trees of meshes nobody else holds before adding one (a tree keeps its mesh alive, so
  // such a mesh is held by its tree alone).
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->first != mesh.get() && it->second.mesh.use_count() <= 1)
      it = _entries.erase(it);
    else
      ++it;
  }
  Entry& fresh = _entries[mesh.get()];
  fresh.mesh = mesh;
  fresh.version = mesh->version;
  fresh.bvh = std::make_shared<const TriangleBvh>(std::shared_ptr<const Mesh>(mesh));
  ++_builds;
  return fresh.bvh;
}

}  // namespace gs
