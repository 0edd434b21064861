// The colliders of one engine that can be hit right now: those that are enabled on an object
// active in a live scene. Colliders add themselves in OnEnable and leave in OnDisable, so a cast
// never walks the scene.
#pragma once

#include <span>
#include <vector>

#include "platform/core/engine.h"

namespace gs {

class Collider;

class ColliderRegistry : public EngineService {
 public:
  explicit ColliderRegistry(Engine&) {}

  void Add(Collider& collider);
  void Remove(Collider& collider);
  std::span<Collider* const> colliders() const { return _colliders; }

 private:
  std::vector<Collider*> _colliders;  // unordered; each collider knows its slot
};

}  // namespace gs
