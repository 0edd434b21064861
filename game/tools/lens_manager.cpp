// LensManager: the members of the lens tool that the stage flow uses.
#include "game/tools/lens_manager.h"

#include "game/show/game_engine.h"

namespace glam {
LensManager* LensManager::Instance = nullptr;
LensManager::~LensManager() {
  if (Instance == this) Instance = nullptr;
}
void LensManager::Awake() {
  Instance = this;
}
void LensManager::Start() {
  _ge = GameEngine::Instance;
}
gs::Routine LensManager::StartMove(gs::Object&, float) {
  Selection = false;
  Move = true;
  co_return;
}
}  // namespace glam
