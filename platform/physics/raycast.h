// Ray casts against colliders. Raycast returns the nearest hit within maxDistance on the layers
// of layerMask (bit i = layer i); objects that are inactive, destroyed or in a loading scene
// never hit. For mesh colliders the hit carries the triangle index, barycentric coordinates and
// the interpolated UV (the paint service paints there).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/geometry.h"

namespace gs {

class Collider;
class Object;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0;
  Collider* collider = nullptr;
  Object* object = nullptr;
  int triangleIndex = -1;            // mesh colliders only
  glm::vec3 barycentric{0.0f};       // weights of the triangle's three corners
  glm::vec2 textureCoord{0.0f};      // interpolated UV (mesh colliders with UVs)
};

class Physics {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1000.0f,
                      std::uint32_t layerMask = kAllLayers);
};

}  // namespace gs
