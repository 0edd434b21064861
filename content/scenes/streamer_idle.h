// The streamer's life between the show's reactions: she breathes, blinks now and then and turns
// her head a little. All of it follows game time and a seed, so a run repeats frame for frame.
// While a stage's camera is live (a brush, can or lens is about to touch her) the breathing and
// the head's motion fade out, so the spot under the player's finger holds still; blinks go on.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gs {
class Object;
class SkinnedMeshRenderer;
}  // namespace gs

namespace content {

class StreamerIdle : public gs::Behaviour<StreamerIdle> {
 public:
  // The head (turns about the top of the neck), the body (breathes) and the face (blinks).
  gs::Object* head = nullptr;
  gs::Object* body = nullptr;
  gs::SkinnedMeshRenderer* face = nullptr;
  std::uint32_t seed = 1;
  // Largest head turn, degrees: yaw, pitch, roll.
  glm::vec3 headSway{4.5f, 2.2f, 2.6f};
  float breathDepth = 0.004f;  // share the chest grows by on a breath
  float breathPeriod = 3.6f;   // seconds
  float fadeSeconds = 0.4f;    // how long the motion takes to fade out or back in

  // 1 while she moves freely, 0 while a stage holds her still (fading in between).
  float Motion() const { return _motion; }
  // The idle blink's weight (0..100) at game time T, for this seed.
  float BlinkWeightAt(double t) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool StageHoldsStill() const;

  float _motion = 1.0f;
  glm::vec3 _headRest{0.0f};
  glm::vec3 _bodyRest{0.0f};
  glm::vec3 _bodyScale{1.0f};
  bool _started = false;
};

}  // namespace content
