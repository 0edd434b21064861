// LensManager: the lens stage's tool (choose a lens on the tray, drag it and its copy onto the
// eyes). Only the members the stage flow touches exist so far; the lens stage itself is not
// playable yet (GameEngine::ChangeToLens finishes such a stage at once).
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace gs {
class Object;
}

namespace glam {

class GameEngine;

class LensManager : public gs::Behaviour<LensManager> {
 public:
  static LensManager* Instance;
  ~LensManager() override;

  bool Selection = false;  // a tap on a lens chooses it
  bool Move = false;       // lenses can be dragged

  // Moves the chosen lens and its copy to their standby spots (not yet: only opens dragging).
  gs::Routine StartMove(gs::Object& lens, float blendTime);

 protected:
  void Awake() override;
  void Start() override;

 private:
  GameEngine* _ge = nullptr;
};

}  // namespace glam
