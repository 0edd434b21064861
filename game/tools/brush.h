// Brush: the visible painting tool. While activated and the finger is held it glides to the
// point of the face or body under the (offset) finger and tilts into the surface, or sits on the
// backdrop where the finger misses the character. It lays no paint itself: the sphere painter
// does. It also tells GameEngine where to draw the hand image that holds it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "game/show/enums.h"
#include "platform/core/component.h"

namespace gs {
class Camera;
class Object;
}  // namespace gs

namespace glam {

class Brush : public gs::Behaviour<Brush> {
 public:
  // ---- design-time values
  gs::Object* handImagePoint = nullptr;  // where the hand image holds the brush
  glm::vec3 faceDefaultPos{0.0f};        // rest point while a face stage paints
  glm::vec3 bodyDefaultPos{0.0f};        // rest point for every other stage type
  std::uint32_t paintMask = 0;           // layers of the paintable face and body
  std::uint32_t brushEmptyMask = 0;      // layers of the backdrop behind the character

  // True while the brush follows the pointer; only SetBrushActive changes it.
  bool Activated() const { return _activated; }

  // Active: follow the pointer from now on and move to the stage's rest point over BLENDTIME.
  // Inactive: stop following and go back to the pose recorded when enabled, over 1 second.
  void SetBrushActive(bool active, StageTypeEnum stageTypeEnum, float blendTime);

  // The screen point (pixels, z = distance in front of the camera) of handImagePoint.
  glm::vec3 GetHandImagePos() const;

  // The resting pose and pointer offset recorded when last enabled.
  const glm::vec3& StartPos() const { return _startPos; }
  const glm::vec3& StartRot() const { return _startRot; }
  float Offset() const { return _offset; }

  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Swish(const glm::vec3& point);  // the stroke's sound, now and then

  gs::Camera* _mainCam = nullptr;
  double _nextSwish = 0;
  glm::vec3 _lastSwishPoint{1e9f};
  unsigned _swishes = 0;
  bool _activated = false;
  glm::vec3 _startPos{0.0f};
  glm::vec3 _startRot{0.0f};
  float _offset = 0;
};

}  // namespace glam
