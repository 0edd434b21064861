// Transform maths: local/world conversions and the Euler angle convention.
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"

namespace gs {
namespace {
// Converts poses between an object's own space and the world by walking up the chain of parents on
// each call. Nothing is cached, so a change to an ancestor shows in the next query. Positions go
// through the full matrices, while world rotation and scale are composed separately as plain
// products along the chain. The world setters bring their value into the parent's space and store
// only local fields, and SetParent uses these getters and setters to hold the pose while the
// parent changes.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle such as -0.0001 was just lifted to about 359.9999; it reads as 0 here
  // instead of almost a full turn.
  if (d >= 359.9995f) d = 0;
  return d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so
    // y takes the whole turn and z is 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Object* Transform::parent() const {
  return _owner->parent();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  for (Object* p = _owner->parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  Object* p = _owner->parent();
  if (!p) return _localPosition;
  return glm::vec3(p->transform().localToWorld() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
  Object* p = _owner->parent();
  _localPosition = p ? glm::vec3(p->transform().worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
  glm::quat q = _localRotation;
  for (Object* p = _owner->parent(); p; p = p->parent()) q = p->transform()._localRotation * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  Object* p = _owner->parent();
  _localRotation = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
}

// Multiplies axis by axis and ignores rotations, so under a rotated, unevenly scaled parent it
// only approximates the scale in localToWorld.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = _localScale;
  for (Object* p = _owner->parent(); p; p = p->parent()) s *= p->transform()._localScale;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::SetParent(Object* newParent, bool worldPositionStays) {
  _owner->engine();  // objects always belong to an engine
  Object& self = *_owner;
  if (newParent == self._parent) return;
  for (Object* p = newParent; p; p = p->parent())
    if (p == &self) return;  // never parent an object under its own descendant
  // Read before the links change, because these getters walk the current parent chain.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (self._parent) {
    auto& siblings = self._parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &self), siblings.end());
  }
  self._parent = newParent;
  if (newParent) newParent->_children.push_back(&self);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 gives a local 3; an axis where the parent's
    // scale is 0 keeps the world value rather than dividing by zero.
    glm::vec3 ps = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
    _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                            ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  self.OnParentChanged();
}

}  // namespace gs
