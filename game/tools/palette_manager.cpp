// PaletteManager: presses on palette colours become picks while the painting stage listens.
#include "game/tools/palette_manager.h"

#include "game/show/game_engine.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/physics/raycast.h"

namespace glam {

PaletteManager* PaletteManager::Instance = nullptr;

PaletteManager::~PaletteManager() {
  // A newer instance may have registered since, and it must stay registered.
  if (Instance == this) Instance = nullptr;
}

void PaletteManager::Awake() {
  Instance = this;
}

void PaletteManager::Start() {
  _ge = GameEngine::Instance;
  _mainCam = gs::Camera::main();
}

void PaletteManager::Update() {
  // Only the frame of the press counts, so a held finger gives a single pick.
  if (!Active || !gs::Input::GetPointerDown(0)) return;
  if (!_mainCam || !_ge) return;
  gs::RaycastHit hit;
  // Hits are passed on unjudged. ColorSelected itself drops those that arrive during a pick.
  if (gs::Physics::Raycast(_mainCam->ScreenPointToRay(gs::Input::PointerPosition()), hit, 1000.0f,
                           colorMask) &&
      hit.object)
    _ge->ColorSelected(*hit.object);
}

}  // namespace glam
