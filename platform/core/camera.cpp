// Camera projection maths (left-handed view space: x right, y up, z forward).
#include "platform/core/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace gs {

// Converts between world space and pixels through one view and one perspective matrix, and finds
// the camera to do it with. main() takes the first tagged object that has an enabled camera, and
// gives null without an engine. Both conversions read the current Screen size, so their pixels
// belong to the present window.
Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  // Asked several times a frame (brush, painter, bots): walks the objects without lists.
  Camera* found = nullptr;
  Engine::Current().FindWithTag("MainCamera", [&found](Object& o) {
    found = o.GetComponentWhere<Camera>([](Camera& c) { return c.isActiveAndEnabled(); });
    return found != nullptr;
  });
  return found;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

glm::mat4 Camera::viewMatrix() const {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) *
                    glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec2 ndc(2.0f * screen.x / static_cast<float>(Screen::Width()) - 1.0f,
                2.0f * screen.y / static_cast<float>(Screen::Height()) - 1.0f);
  glm::mat4 inv = glm::inverse(viewProjection());
  // Depth -1 is the near plane and 1 the far plane, so the ray starts on the near plane, not at
  // the camera's position. On a 540x960 screen, pixel (270, 480) gives ndc (0, 0).
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  return Ray{a, glm::normalize(b - a)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // For a point in the camera's own plane w is 0, and the tiny value keeps the division finite.
  float w = clip.w != 0 ? clip.w : 1e-6f;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

}  // namespace gs
