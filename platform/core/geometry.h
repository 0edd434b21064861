// Rays and small geometric helpers shared by cameras, physics and painting.
#pragma once

#include <glm/glm.hpp>

namespace gs {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gs
