// Ray against a box collider, in the box's local space.
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/core/transform.h"

namespace gs {

bool BoxCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const glm::mat4 toWorld = transform().localToWorld();
  if (glm::determinant(glm::mat3(toWorld)) == 0.0f) return false;
  const glm::mat4 toLocal = glm::inverse(toWorld);
  // The local direction keeps its world length's parameter: t along it is the world distance.
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 d = glm::mat3(toLocal) * ray.direction;
  const glm::vec3 half = glm::abs(size) * 0.5f;
  const glm::vec3 lo = center - half, hi = center + half;

  float enter = -INFINITY, exit = INFINITY;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (d[axis] == 0.0f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - o[axis]) / d[axis];
    float t2 = (hi[axis] - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterAxis = axis;
    }
    exit = std::min(exit, t2);
  }
  if (enterAxis < 0 || enter > exit) return false;
  if (enter < 0.0f) return false;  // behind the origin, or the origin is inside
  if (enter > maxDistance) return false;

  glm::vec3 localNormal(0.0f);
  localNormal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  hit.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
  return true;
}

}  // namespace gs
