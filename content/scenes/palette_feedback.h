// The palette's answer to a wrong pick: the colour the brush dipped into (the one it jumped onto
// before the camera shook) flashes a red rim and shakes from side to side for a moment.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace gs {
class Object;
}  // namespace gs

namespace glam {
class GameEngine;
}  // namespace glam

namespace content {

class WrongPickFlash : public gs::Behaviour<WrongPickFlash> {
 public:
  float duration = 0.6f;
  float shakeDistance = 0.005f;       // metres, each side
  float reach = 0.05f;                // the brush tip is this close to the colour it dipped into
  std::string flashSuffix = "Wrong";  // the flashing rim: a child named colour + suffix

  // The colour that flashed last (empty before any wrong pick); read by tests.
  const std::string& LastFlashed() const { return _lastFlashed; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnAction(int success);
  gs::Routine Flash(gs::Object& color);

  glam::GameEngine* _ge = nullptr;
  gs::SubscriptionId _subscription = 0;
  std::string _lastFlashed;
  gs::Object* _flashing = nullptr;
  gs::Object* _dipped = nullptr;  // the colour of the pick under way
  float _dipDistance = 0;
  bool _picking = false;
  glm::vec3 _rest{0.0f};
};

}  // namespace content
