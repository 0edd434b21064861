// PaletteManager: turns a press on a palette colour into GameEngine::ColorSelected while the
// painting stage has switched it on. It does not judge, filter or remember picks.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace gs {
class Camera;
}

namespace glam {

class GameEngine;

class PaletteManager : public gs::Behaviour<PaletteManager> {
 public:
  static PaletteManager* Instance;

  // True while presses are turned into picks; set by the painting stage only.
  bool Active = false;

  // ---- design-time values
  std::uint32_t colorMask = 0;  // layers of the colour objects' colliders

  PaletteManager() = default;
  PaletteManager(const PaletteManager& other) : Behaviour(other), colorMask(other.colorMask) {}
  ~PaletteManager() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  GameEngine* _ge = nullptr;
  gs::Camera* _mainCam = nullptr;
};

}  // namespace glam
