// The framing of the face and body cameras while a painting stage runs: the camera follows the
// brush, but only a share of the brush's way from the middle of the stage's marked area and no
// further than a small box around it, so a brush that slips onto the backdrop can never take
// the character out of view. With the finger up the camera drifts back to the middle of the area.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "game/show/enums.h"
#include "platform/core/component.h"

namespace gs {
class Object;
}

namespace content {

class PaintFollowFraming : public gs::Behaviour<PaintFollowFraming> {
 public:
  // The painting stage whose marked area this camera frames.
  glam::StageTypeEnum stageType = glam::StageTypeEnum::PaintFace;
  // What the camera frames when no such stage is running (the middle of the face or body).
  glm::vec3 restCentre{0.0f};
  // How far from the middle of the area the followed point may go, per world axis.
  glm::vec3 halfExtents{0.0f};
  // Share of the brush's offset from the middle that is followed while the finger is down.
  float followWeight = 0.35f;

  // The middle of the area the camera frames this frame.
  glm::vec3 FramedCentre();

 protected:
  void Update() override;

 private:
  std::weak_ptr<gs::Object> _areaOf;
  glm::vec3 _areaCentre{0.0f};
};

// The middle of the world-space bounds of OBJECT's mesh, or its position when it has none.
glm::vec3 MeshBoundsCentre(const gs::Object& object);

}  // namespace content
