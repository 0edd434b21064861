// Scene queries: ray casts over the colliders of the current engine.
#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_registry.h"
#include "platform/physics/raycast.h"

namespace gs {
namespace {

// Calls VISIT(collider) for every collider the query may see.
template <class F>
bool ForEachCandidate(std::uint32_t layerMask, TriggerQuery triggers, F&& visit) {
  if (!Engine::HasCurrent()) return false;
  auto* registry = Engine::Current().FindService<ColliderRegistry>();
  if (!registry) return false;
  for (Collider* c : registry->colliders()) {
    const Object& o = c->gameObject();
    if (!(layerMask & LayerBit(o.layer()))) continue;
    if (triggers == TriggerQuery::Ignore && c->isTrigger) continue;
    if (o.IsDestroyed() || !c->isActiveAndEnabled()) continue;
    visit(*c);
  }
  return true;
}

bool UnitRay(const Ray& ray, float maxDistance, Ray& unit) {
  float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
  unit = Ray{ray.origin, ray.direction / length};
  return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      TriggerQuery triggers) {
  Ray unit;
  if (!UnitRay(ray, maxDistance, unit)) return false;
  float best = maxDistance;
  RaycastHit nearest;
  bool any = false;
  ForEachCandidate(layerMask, triggers, [&](Collider& c) {
    RaycastHit h;
    if (!c.CastRay(unit, best, h)) return;
    h.collider = &c;
    h.object = &c.gameObject();
    best = h.distance;
    nearest = h;
    any = true;
  });
  if (any) hit = nearest;
  return any;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask, TriggerQuery triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(ray, maxDistance, layerMask, triggers, hits);
  return hits;
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         TriggerQuery triggers, std::vector<RaycastHit>& hits) {
  hits.clear();
  Ray unit;
  if (!UnitRay(ray, maxDistance, unit)) return;
  ForEachCandidate(layerMask, triggers, [&](Collider& c) {
    RaycastHit h;
    if (!c.CastRay(unit, maxDistance, h)) return;
    h.collider = &c;
    h.object = &c.gameObject();
    // Kept sorted as it grows, nearest first and equal distances in the order met: a ray meets a
    // few colliders, and an insertion sort needs no scratch memory (a stable sort takes some).
    auto at = hits.end();
    while (at != hits.begin() && (at - 1)->distance > h.distance) --at;
    hits.insert(at, h);
  });
}

bool Physics::RaycastFromScreen(const glm::vec2& screenPoint, RaycastHit& hit, float maxDistance,
                                std::uint32_t layerMask) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  return Raycast(camera->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask);
}

}  // namespace gs
