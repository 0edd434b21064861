// Screen-hit input: pointer -> ray from the main camera -> stamps along the stroke.
#include "platform/paint/screen_hit_input.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/raycast.h"

namespace gs {

void ScreenHitInput::Awake() {
  PaintService::Of(*this).Register(*this);
  _registered = true;
}

void ScreenHitInput::OnDisable() {
  _stroking = false;
}

void ScreenHitInput::OnDestroy() {
  if (_registered)
    if (auto* service = gameObject().engine().FindService<PaintService>())
      service->Unregister(*this);
  _registered = false;
}

void ScreenHitInput::RemapReferences(const CloneMap& map) {
  painter = map.Map(painter);
}

SpherePainter* ScreenHitInput::Painter() {
  if (painter) return painter;
  return gameObject().GetComponent<SpherePainter>();
}

void ScreenHitInput::Process() {
  if (!isActiveAndEnabled() || !Input::GetPointer(0)) {
    _stroking = false;
    return;
  }
  if (Input::GetPointerDown(0)) _stroking = false;  // a new touch starts a new stroke
  Camera* camera = Camera::main();
  SpherePainter* brush = Painter();
  if (!camera || !brush) {
    if (!brush && !_warned) {
      Log::Warning("screen-hit input on '" + gameObject().name() + "' has no sphere painter");
      _warned = true;
    }
    _stroking = false;
    return;
  }
  Ray ray = camera->ScreenPointToRay(AimPoint(Input::PointerPosition()));
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, maxDistance, layerMask)) {
    _stroking = false;
    return;
  }
  glm::vec3 up = camera->transform().up();
  if (_stroking)
    brush->PaintLine(_lastPoint, hit.point, _lastDirection, ray.direction, up, spacing);
  else
    brush->PaintAt(hit.point, ray.direction, up);
  _stroking = true;
  _lastPoint = hit.point;
  _lastDirection = ray.direction;
}

}  // namespace gs
