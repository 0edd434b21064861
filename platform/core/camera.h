// Perspective cameras: projection, screen-to-ray and world-to-screen. Screen points are pixels
// with the origin at the bottom-left; WorldToScreenPoint's z is the distance in front of the
// camera along its forward axis. The main camera is the first enabled camera on an active
// object tagged "MainCamera".
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/geometry.h"

namespace gs {

class Camera : public Behaviour<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 100.0f;
  glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

  static Camera* main();

  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace gs
