// Colliders: the shapes ray casts can hit. A collider takes part in Physics::Raycast while it is
// enabled and its object is active in a live scene; its object's layer decides which masks see
// it. Concrete shapes (SphereCollider, BoxCollider, MeshCollider) derive from
// Behaviour<Shape, Collider> and implement CastRay in world space.
#pragma once

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/physics/raycast.h"

namespace gs {

class Collider : public Component {
 public:
  bool isTrigger = false;

  Collider() = default;
  // Copies the design-time fields; a copy starts unregistered.
  Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

  // Casts against this collider alone, whatever its layer, activity or enabled flag. The ray's
  // direction need not be unit length (it is normalised); false and HIT untouched on a miss.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

 protected:
  friend class Physics;
  // RAY has a unit direction. On a hit within [0, maxDistance] fills point, normal, distance
  // and, for meshes, the triangle fields; collider and object are filled by the caller.
  virtual bool CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // Runs when the collider comes on, before it can be hit (mesh colliders fetch their tree).
  virtual void Prepare() {}

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class ColliderRegistry;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t _slot = kNoSlot;  // index in the engine's collider registry
};

}  // namespace gs
