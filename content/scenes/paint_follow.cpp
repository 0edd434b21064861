// Framing of the face and body cameras on the marked area while painting.
#include "content/scenes/paint_follow.h"

#include "game/show/game_engine.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace content {

glm::vec3 MeshBoundsCentre(const gs::Object& object) {
  const auto* renderer = object.GetComponent<gs::MeshRenderer>();
  if (!renderer || !renderer->mesh || renderer->mesh->positions.empty())
    return object.transform().position();
  glm::vec3 lo, hi;
  renderer->mesh->Bounds(lo, hi);
  return glm::vec3(object.transform().localToWorld() * glm::vec4((lo + hi) * 0.5f, 1.0f));
}

glm::vec3 PaintFollowFraming::FramedCentre() {
  auto* ge = glam::GameEngine::Instance;
  if (!ge || ge->CurrentStage().stageType != stageType) return restCentre;
  // The placed target while painting; before it is placed, its template (the target lands where
  // the template's marker lies), so the camera turns straight to the area.
  gs::Object* area = ge->CurrentDotObj();
  if (!area) area = ge->CurrentStage().paintLine;
  if (!area || area->IsDestroyed()) return restCentre;
  if (_areaOf.lock().get() != area) {
    _areaOf = area->Weak();
    _areaCentre = MeshBoundsCentre(*area);
  }
  return _areaCentre;
}

void PaintFollowFraming::Update() {
  auto* cam = gameObject().GetComponent<gs::VirtualCamera>();
  if (!cam) return;
  gs::FollowLimits& limits = cam->transposer.limits;
  limits.enabled = true;
  limits.centre = FramedCentre();
  limits.halfExtents = halfExtents;
  limits.weight = gs::Input::GetPointer(0) ? followWeight : 0.0f;
}

}  // namespace content
