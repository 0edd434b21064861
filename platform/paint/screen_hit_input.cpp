// Screen-hit input: pointer -> ray from the main camera -> stamps along the stroke.
#include "platform/paint/screen_hit_input.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/raycast.h"

namespace gs {
namespace {

// Whether a hit on OBJECT is seen through: it carries paintable textures and none of them is
// open to BRUSH. Objects without a paintable texture stop the ray as any surface does.
bool ClosedToBrush(const Object& object, const SpherePainter& brush) {
  if (!object.GetComponent<PaintableTexture>()) return false;
  return !object.GetComponentWhere<PaintableTexture>([&](const PaintableTexture& t) {
    return t.open() && t.group == brush.group && t.isActiveAndEnabled();
  });
}

}  // namespace

void ScreenHitInput::Awake() {
  _hits.reserve(16);  // every surface a brush ray meets in the game, with room to spare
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
  // The nearest surface the brush can paint; closed paintable textures on the way (hair over a
  // face being painted, say) do not block it.
  RaycastHit hit;
  bool found = false;
  Physics::RaycastAll(ray, maxDistance, layerMask, TriggerQuery::Collide, _hits);
  for (const RaycastHit& h : _hits)
    if (!h.object || !ClosedToBrush(*h.object, *brush)) {
      hit = h;
      found = true;
      break;
    }
  if (!found) {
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
