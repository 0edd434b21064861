// PaletteManager: presses on palette colours become picks.
#include "game/tools/palette_manager.h"

namespace glam {
PaletteManager* PaletteManager::Instance = nullptr;
void PaletteManager::Awake() {
  Instance = this;
}
void PaletteManager::Start() {}
void PaletteManager::Update() {}
}  // namespace glam
