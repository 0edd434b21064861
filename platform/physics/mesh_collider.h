// Mesh colliders: the triangles of a shared mesh, hit in the object's local space (so rotated,
// scaled and mirrored objects work). The triangle tree is built once per mesh version and
// shared by every collider of the engine that uses the same mesh (MeshBvhCache). Hits carry the
// triangle index, the barycentric weights of its corners and, when the mesh has one UV per
// vertex, the interpolated texture coordinate.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace gs {

class TriangleBvh;

class MeshCollider : public Behaviour<MeshCollider, Collider> {
 public:
  MeshPtr mesh;
  // Off: a triangle is hit from either side (the reported normal faces the ray). On: only
  // triangles whose winding normal cross(p1 - p0, p2 - p0) faces the ray's origin.
  bool cullBackFaces = false;

  // The tree for the current mesh version (built or fetched on demand); null without a mesh.
  std::shared_ptr<const TriangleBvh> bvh() const;

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void Prepare() override { bvh(); }

 private:
  mutable std::shared_ptr<const TriangleBvh> _bvh;
  mutable const Mesh* _bvhMesh = nullptr;
  mutable std::uint64_t _bvhVersion = 0;
};

}  // namespace gs
