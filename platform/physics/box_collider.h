// Box colliders: a box given in the object's local space (centre and edge lengths), so it turns
// and stretches with the transform.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace gs {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  glm::vec3 center{0.0f};  // local space
  glm::vec3 size{1.0f};    // local space, full edge lengths

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace gs
