// Sphere colliders: a sphere given in the object's local space, scaled by the largest axis of
// the object's lossy scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace gs {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
 public:
  glm::vec3 center{0.0f};  // local space
  float radius = 0.5f;     // local space

  glm::vec3 worldCenter() const;
  float worldRadius() const;

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace gs
