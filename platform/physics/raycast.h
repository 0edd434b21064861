// Ray casts against colliders. Raycast returns the nearest hit within maxDistance on the layers
// of layerMask (bit i = layer i); objects that are inactive, destroyed or in a loading scene
// never hit, nor do disabled colliders. For mesh colliders the hit carries the triangle index,
// barycentric coordinates and the interpolated UV (the paint service paints there).
//
// A ray that starts inside a sphere or box collider does not hit it (solids are only entered,
// never left). Mesh colliders are surfaces: a ray meets the first triangle in front of its
// origin, whichever side it faces, unless the collider culls back faces.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/geometry.h"

namespace gs {

class Collider;
class Object;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) {
  return 1u << static_cast<unsigned>(layer);
}

struct RaycastHit {
  glm::vec3 point{0.0f};               // world space
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // world space, unit length, facing the ray
  float distance = 0;                  // from the ray origin to point
  Collider* collider = nullptr;
  Object* object = nullptr;
  int triangleIndex = -1;        // mesh colliders only: corners are indices[3i..3i+2]
  glm::vec3 barycentric{0.0f};   // weights of the triangle's corners 0, 1, 2 (sum 1)
  glm::vec2 textureCoord{0.0f};  // interpolated UV (mesh colliders with UVs)
};

// Whether casts report colliders marked isTrigger.
enum class TriggerQuery { Collide, Ignore };

class Physics {
 public:
  // Nearest hit over the colliders of the current engine; false (hit untouched) on a miss.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1000.0f,
                      std::uint32_t layerMask = kAllLayers,
                      TriggerQuery triggers = TriggerQuery::Collide);
  // Every collider the ray meets (its nearest hit on each), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1000.0f,
                                            std::uint32_t layerMask = kAllLayers,
                                            TriggerQuery triggers = TriggerQuery::Collide);
  // The same into HITS (cleared first), for callers that cast every frame and keep the list:
  // once it has grown, a cast allocates nothing.
  static void RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         TriggerQuery triggers, std::vector<RaycastHit>& hits);
  // Casts from the main camera through a screen point (pixels, origin bottom-left); false when
  // there is no main camera.
  static bool RaycastFromScreen(const glm::vec2& screenPoint, RaycastHit& hit,
                                float maxDistance = 1000.0f, std::uint32_t layerMask = kAllLayers);
};

}  // namespace gs
