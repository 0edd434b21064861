// Screen-hit input: while pointer 0 is held, casts a ray from the main camera through the
// pointer position raised by `touchOffset` screen pixels and paints with its sphere painter at
// the hit. Between the hits of two frames of one stroke it paints along the segment at a spacing
// of a fraction of the brush width, so a fast drag leaves a continuous stroke; a pointer held
// still keeps stamping at its spot. A press, a release or a frame without a hit ends the stroke.
// The ray passes through objects whose paintable textures are all closed to the painter (so
// closed hair never swallows a stroke meant for the face under it); it stops at the first
// open paintable surface or at any other collider.
// Runs in the paint step of the frame. Other tools read `touchOffset` to aim at the same point.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/raycast.h"

namespace gs {

class SpherePainter;

class ScreenHitInput : public Behaviour<ScreenHitInput> {
 public:
  // ---- design-time values
  float touchOffset = 0.0f;               // screen pixels added upward to the pointer position
  std::uint32_t layerMask = 0xFFFFFFFFu;  // layers the ray hits
  float maxDistance = 1000.0f;
  float spacing = 0.25f;             // stamp spacing along a stroke, times the brush width
  SpherePainter* painter = nullptr;  // none: the sphere painter on this object

  // The screen point the brush aims at for a pointer at POINTER.
  glm::vec2 AimPoint(const glm::vec2& pointer) const { return pointer + glm::vec2(0, touchOffset); }
  bool stroking() const { return _stroking; }

  // One frame of input (the paint service calls it in the paint step).
  void Process();

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SpherePainter* Painter();

  bool _stroking = false;
  std::vector<RaycastHit> _hits;  // kept between frames so a cast allocates nothing
  bool _registered = false;
  bool _warned = false;
  glm::vec3 _lastPoint{0.0f};
  glm::vec3 _lastDirection{0.0f, 0.0f, 1.0f};
};

}  // namespace gs
