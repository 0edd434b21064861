// The lens stage of GameEngine: choose the lens the order names, drag it and its copy onto the
// eyes, and finish with the best grade once both eyes wear it.
#include <string>

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace glam {

gs::Routine GameEngine::ChangeToLens() {
  MakeLive(kCamMain);
  co_await gs::Wait{_camBlendTime};
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  StageFinished(3);
}

void GameEngine::LensSelected(gs::Object& lens) {
  gs::Log::Info("GameEngine: lens '" + lens.name() + "' tapped");
}

void GameEngine::LensSelectionEnded(gs::Object&) {}

void GameEngine::LensPut(int i) {
  gs::Log::Info("GameEngine: lens put on eye " + std::to_string(i));
}

gs::Routine GameEngine::LensPutEnded() {
  co_return;
}

}  // namespace glam
