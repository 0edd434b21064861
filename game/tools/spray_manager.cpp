// SprayManager: the members of the spray tool that the stage flow uses.
#include "game/tools/spray_manager.h"

#include "game/show/game_engine.h"
#include "platform/core/input.h"

namespace glam {
SprayManager* SprayManager::Instance = nullptr;
SprayManager::~SprayManager() {
  if (Instance == this) Instance = nullptr;
}
void SprayManager::Awake() {
  Instance = this;
}
void SprayManager::Start() {
  _ge = GameEngine::Instance;
}
gs::Routine SprayManager::StartMove(gs::Object&, float) {
  Selection = false;
  Move = true;
  co_return;
}
void SprayManager::GoToDefault() {}
glm::vec3 SprayManager::GetHandImagePos() const {
  auto p = gs::Input::PointerPosition();
  return {p.x, p.y, 0.0f};
}
}  // namespace glam
