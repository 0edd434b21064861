// Ray against a mesh collider: the world ray goes into the object's local space, the shared
// triangle tree finds the nearest triangle, and the hit comes back to world space.
#include "platform/physics/mesh_collider.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "platform/physics/triangle_bvh.h"

namespace gs {

std::shared_ptr<const TriangleBvh> MeshCollider::bvh() const {
  if (!mesh) return nullptr;
  if (!_bvh || _bvhMesh != mesh.get() || _bvhVersion != mesh->version) {
    _bvh = gameObject().engine().Service<MeshBvhCache>().Get(mesh);
    _bvhMesh = mesh.get();
    _bvhVersion = mesh->version;
  }
  return _bvh;
}

bool MeshCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!mesh || mesh->indices.size() < 3) return false;
  const TriangleBvh* tree = bvh().get();
  const glm::mat4 toWorld = transform().localToWorld();
  if (glm::determinant(glm::mat3(toWorld)) == 0.0f) return false;
  const glm::mat4 toLocal = glm::inverse(toWorld);
  // Unnormalised on purpose: distances along the local direction are world distances.
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 d = glm::mat3(toLocal) * ray.direction;
  TriangleRayHit found;
  if (!tree->Intersect(o, d, maxDistance, found, cullBackFaces)) return false;

  hit.distance = found.distance;
  hit.point = ray.GetPoint(found.distance);
  glm::vec3 n = glm::transpose(glm::mat3(toLocal)) * found.normal;
  float len = glm::length(n);
  n = len > 0.0f ? n / len : -ray.direction;
  hit.normal = glm::dot(n, ray.direction) > 0.0f ? -n : n;
  hit.triangleIndex = found.triangle;
  hit.barycentric = glm::vec3(1.0f - found.u - found.v, found.u, found.v);
  hit.textureCoord = glm::vec2(0.0f);
  const auto& uvs = mesh->uvs;
  if (!uvs.empty() && uvs.size() == mesh->positions.size()) {
    const std::uint32_t* corner = &mesh->indices[3 * static_cast<std::size_t>(found.triangle)];
    hit.textureCoord = uvs[corner[0]] * hit.barycentric.x + uvs[corner[1]] * hit.barycentric.y +
                       uvs[corner[2]] * hit.barycentric.z;
  }
  return true;
}

}  // namespace gs
