// The collider base: joining and leaving the engine's registry, and casting against one collider.
#include "platform/physics/collider.h"

#include "platform/core/object.h"
#include "platform/physics/collider_registry.h"

namespace gs {

void ColliderRegistry::Add(Collider& collider) {
  // A second entry would outlive Remove, which takes out only the one at the stored slot.
  if (collider._slot != Collider::kNoSlot) return;
  collider._slot = _colliders.size();
  _colliders.push_back(&collider);
}

void ColliderRegistry::Remove(Collider& collider) {
  std::size_t slot = collider._slot;
  if (slot == Collider::kNoSlot || slot >= _colliders.size() || _colliders[slot] != &collider)
    return;
  // The last collider fills the gap, so removal takes constant time but changes the order.
  Collider* last = _colliders.back();
  _colliders[slot] = last;
  last->_slot = slot;
  _colliders.pop_back();
  // Cleared after the move: when the collider is itself the last one, the slot written above is
  // this same field.
  collider._slot = Collider::kNoSlot;
}

void Collider::OnEnable() {
  Prepare();
  gameObject().engine().Service<ColliderRegistry>().Add(*this);
}

void Collider::OnDisable() {
  if (auto* registry = gameObject().engine().FindService<ColliderRegistry>())
    registry->Remove(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float length = glm::length(ray.direction);
  // The negated comparisons also turn away NaN.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
  Ray unit{ray.origin, ray.direction / length};
  // A local result keeps HIT untouched even if CastRay writes to it before missing.
  RaycastHit found;
  if (!CastRay(unit, maxDistance, found)) return false;
  found.collider = const_cast<Collider*>(this);
  found.object = &gameObject();
  hit = found;
  return true;
}

}  // namespace gs
