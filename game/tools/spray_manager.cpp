// SprayManager: choosing a can, spraying with it, and sending it back.
#include "game/tools/spray_manager.h"

#include "framework/sound_manager.h"
#include "game/show/game_engine.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/raycast.h"
#include "platform/tween/tween.h"

namespace glam {
namespace {

// Carries a spray can from the tap that picks it to its return. A press while Selection is set
// records the can and its pose and passes it to GameEngine; StartMove clears Selection, flies the
// can out and sets Move, after which Update runs MoveSpray in each frame the pointer is held.
// GoToDefault sends the can back to the recorded pose over the blend time StartMove stored. The
// can, its effect and its hand point are held as weak references and looked up anew, so a
// destroyed one reads as null.
constexpr float kRayLength = 1000.0f;

// Checks IsDestroyed as well as the lock, because an object marked destroyed may still have an
// owner. The returned pointer owns nothing, so callers look it up again instead of storing it.
gs::Object* Alive(const std::weak_ptr<gs::Object>& ref) {
  auto o = ref.lock();
  return o && !o->IsDestroyed() ? o.get() : nullptr;
}

}  // namespace

SprayManager* SprayManager::Instance = nullptr;

SprayManager::~SprayManager() {
  if (Instance == this) Instance = nullptr;
}

void SprayManager::Awake() {
  Instance = this;
}

void SprayManager::Start() {
  _ge = GameEngine::Instance;
  _mainCam = gs::Camera::main();
}

gs::Object* SprayManager::CurrentSpray() const {
  return Alive(_currentSpray);
}

gs::Object* SprayManager::SprayParticle() const {
  return Alive(_sprayParticle);
}

gs::Object* SprayManager::HandImagePoint() const {
  return Alive(_handImagePoint);
}

void SprayManager::Update() {
  gs::Object* spray = CurrentSpray();
  if (gs::Input::GetPointer(0) && Move && spray) MoveSpray();
  if (gs::Input::GetPointerUp(0) && Move && spray) {
    if (gs::Object* effect = SprayParticle()) effect->SetActive(false);
    quorvel::SoundManager::StopLoop(gs::Sound::Spray);
  }

  if (!Selection || !gs::Input::GetPointerDown(0)) return;
  if (!_mainCam) _mainCam = gs::Camera::main();
  if (!_mainCam) return;
  gs::RaycastHit hit;
  if (!gs::Physics::Raycast(_mainCam->ScreenPointToRay(gs::Input::PointerPosition()), hit,
                            kRayLength, sprayMask) ||
      !hit.object)
    return;
  // The can's place is recorded for every can hit, before the pick is judged.
  gs::Object& can = *hit.object;
  _currentSpray = can.Weak();
  _sprayDefaultPos = can.transform().position();
  _sprayDefaultRot = can.transform().eulerAngles();
  // The hand point is the child at index 2, so the can needs at least three children; with fewer
  // the reference is empty and GetHandImagePos returns zero.
  _handImagePoint = can.childCount() > 2 ? can.GetChild(2)->Weak() : std::weak_ptr<gs::Object>();
  if (_ge) _ge->SpraySelected(can);
}

void SprayManager::MoveSpray() {
  if (gs::Object* effect = SprayParticle()) effect->SetActive(true);
  quorvel::SoundManager::StartLoop(gs::Sound::Spray);
  gs::Object* spray = CurrentSpray();
  if (!spray) return;
  if (!_mainCam) _mainCam = gs::Camera::main();
  if (!_mainCam) return;
  const gs::Ray ray = _mainCam->ScreenPointToRay(gs::Input::PointerPosition());
  gs::Transform& t = spray->transform();
  gs::RaycastHit hit;
  if (gs::Physics::Raycast(ray, hit, kRayLength, hairMask)) {
    t.SetPosition(hit.point);
    t.SetRotation(gs::SpherePainter::RotationFor(-hit.normal, glm::vec3(0.0f, 1.0f, 0.0f)));
    return;
  }
  // Off the hair only the position changes, so the can keeps its last rotation. If this ray misses
  // too, the can stays where it is.
  if (gs::Physics::Raycast(ray, hit, kRayLength, rayMask)) t.SetPosition(hit.point);
}

gs::Routine SprayManager::StartMove(gs::Object& spray, float blendTime) {
  // Ends choosing before the flight starts, so another press cannot replace the recorded can and
  // pose midway.
  Selection = false;
  _blendTime = blendTime;
  _currentSpray = spray.Weak();
  _sprayParticle = spray.childCount() > 1 ? spray.GetChild(1)->Weak() : std::weak_ptr<gs::Object>();
  gs::Transform& t = spray.transform();
  t.SetParent(nullptr, true);
  gs::Tween::LocalRotate(t, glm::vec3(45.0f, 0.0f, 0.0f), _blendTime);
  gs::Tween::Move(t, sprayStartPos, _blendTime);
  co_await gs::Wait{_blendTime};
  // Set only after the wait: any earlier, a held pointer would make MoveSpray place the can while
  // the tweens are still moving it.
  Move = true;
  if (_ge) _ge->SetCameraDamping(false);
}

void SprayManager::OnDisable() {
  quorvel::SoundManager::StopLoop(gs::Sound::Spray);
}

void SprayManager::GoToDefault() {
  gs::Object* spray = CurrentSpray();
  // Comes before the null check so that the hiss ends even when the can no longer exists.
  quorvel::SoundManager::StopLoop(gs::Sound::Spray);
  if (!spray) return;
  if (gs::Object* effect = SprayParticle()) effect->SetActive(false);
  gs::Transform& t = spray->transform();
  if (_blendTime <= 0.0f) {
    // No blend time yet (the can never flew in): back in its place at once.
    t.SetPosition(_sprayDefaultPos);
    t.SetEulerAngles(_sprayDefaultRot);
    return;
  }
  gs::Tween::Move(t, _sprayDefaultPos, _blendTime);
  gs::Tween::Rotate(t, _sprayDefaultRot, _blendTime);
}

glm::vec3 SprayManager::GetHandImagePos() const {
  gs::Camera* cam = _mainCam ? _mainCam : gs::Camera::main();
  gs::Object* point = HandImagePoint();
  if (!cam || !point) return glm::vec3(0.0f);
  return cam->WorldToScreenPoint(point->transform().position());
}

}  // namespace glam
