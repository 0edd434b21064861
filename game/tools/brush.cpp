// Brush: following the finger over the character, and the moves to and from its rest pose.
#include "game/tools/brush.h"

#include <iterator>

#include "framework/sound_manager.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/raycast.h"
#include "platform/tween/tween.h"

namespace glam {
namespace {
constexpr float kFollow = 0.25f;  // share of the gap closed per frame (not scaled by time)
constexpr float kRayLength = 1000.0f;
constexpr double kSwishInterval = 0.22;  // seconds between brush swishes, at least
constexpr float kSwishDistance = 0.01f;  // world units the brush moves between them, at least

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
              a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}
}  // namespace

void Brush::OnEnable() {
  _mainCam = gs::Camera::main();
  _startPos = transform().position();
  _startRot = transform().eulerAngles();
  auto* input = gameObject().engine().FindObjectOfType<gs::ScreenHitInput>();
  _offset = input ? input->touchOffset : 0.0f;
}

void Brush::Update() {
  if (!_activated || !gs::Input::GetPointer(0)) return;
  if (!_mainCam) _mainCam = gs::Camera::main();
  if (!_mainCam) return;
  const glm::vec2 aim = gs::Input::PointerPosition() + glm::vec2(0.0f, _offset);
  const gs::Ray ray = _mainCam->ScreenPointToRay(aim);
  gs::RaycastHit hit;
  gs::Transform& t = transform();
  if (gs::Physics::Raycast(ray, hit, kRayLength, paintMask)) {
    const glm::vec3 p = t.position();
    Swish(hit.point);
    t.SetPosition(p + kFollow * (hit.point - p));
    const glm::quat facing =
        gs::SpherePainter::RotationFor(-hit.normal, glm::vec3(0.0f, 1.0f, 0.0f));
    t.SetRotation(Nlerp(t.rotation(), facing, kFollow));
    return;
  }
  if (gs::Physics::Raycast(ray, hit, kRayLength, brushEmptyMask)) t.SetPosition(hit.point);
}

void Brush::Swish(const glm::vec3& point) {
  // A stroke sounds when the brush has travelled a little since the last swish, at most a few
  // times a second, each a touch higher or lower than the one before.
  static constexpr float kRates[] = {1.0f, 1.12f, 0.9f, 1.2f, 0.95f, 1.06f};
  const double now = gs::Time::Now();
  if (now < _nextSwish || glm::distance(point, _lastSwishPoint) < kSwishDistance) return;
  _nextSwish = now + kSwishInterval;
  _lastSwishPoint = point;
  quorvel::SoundManager::Play(gs::Sound::Brush, 1.0f, kRates[_swishes++ % std::size(kRates)]);
}

void Brush::SetBrushActive(bool active, StageTypeEnum stageTypeEnum, float blendTime) {
  if (active) {
    _activated = true;
    const glm::vec3& target =
        stageTypeEnum == StageTypeEnum::PaintFace ? faceDefaultPos : bodyDefaultPos;
    gs::Tween::Move(transform(), target, blendTime, false);
  } else {
    _activated = false;
    gs::Tween::Move(transform(), _startPos, 1.0f, false);
    gs::Tween::Rotate(transform(), _startRot, 1.0f);
  }
}

glm::vec3 Brush::GetHandImagePos() const {
  gs::Camera* cam = _mainCam ? _mainCam : gs::Camera::main();
  if (!cam) return glm::vec3(0.0f);
  const glm::vec3 point =
      handImagePoint ? handImagePoint->transform().position() : transform().position();
  return cam->WorldToScreenPoint(point);
}

void Brush::RemapReferences(const gs::CloneMap& map) {
  handImagePoint = map.Map(handImagePoint);
}

}  // namespace glam
