// SprayManager: the hair-dye stage's tool (choose a can, spray the hair). Only the members the
// stage flow touches exist so far; the spray stage itself is not playable yet
// (GameEngine::ChangeToSpray finishes such a stage at once).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace gs {
class Object;
}

namespace glam {

class GameEngine;

class SprayManager : public gs::Behaviour<SprayManager> {
 public:
  static SprayManager* Instance;
  ~SprayManager() override;

  bool Selection = false;  // a tap on a can chooses it
  bool Move = false;       // the can follows the finger and sprays

  gs::Routine StartMove(gs::Object& spray, float blendTime);
  // Sends the can back to its place on the holder.
  void GoToDefault();
  // Screen point where the hand image holds the can.
  glm::vec3 GetHandImagePos() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  GameEngine* _ge = nullptr;
};

}  // namespace glam
