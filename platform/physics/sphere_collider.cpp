// Ray against a sphere collider.
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace gs {

glm::vec3 SphereCollider::worldCenter() const {
  return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
  glm::vec3 s = glm::abs(transform().lossyScale());
  return radius * std::max(s.x, std::max(s.y, s.z));
}

bool SphereCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  float r = worldRadius();
  if (!(r > 0.0f)) return false;
  glm::vec3 c = worldCenter();
  glm::vec3 oc = ray.origin - c;
  float b = glm::dot(oc, ray.direction);
  float outside = glm::dot(oc, oc) - r * r;
  if (outside < 0.0f) return false;  // starts inside: solids are entered, never left
  if (b > 0.0f) return false;        // heading away
  // Closest approach measured directly is steadier than b*b - outside for far-away origins.
  glm::vec3 closest = oc - b * ray.direction;
  float disc = r * r - glm::dot(closest, closest);
  if (disc < 0.0f) return false;
  float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = glm::normalize(hit.point - c);
  return true;
}

}  // namespace gs
