// The spray stage of GameEngine: choose the can the order names, then spray the hair until the
// coverage meter ends the stage (the finish is the painting stage's PaintFinished).
#include <string>

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace glam {

gs::Routine GameEngine::ChangeToSpray() {
  MakeLive(kCamMain);
  co_await gs::Wait{_camBlendTime};
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  StageFinished(3);
}

void GameEngine::SpraySelected(gs::Object& spray) {
  gs::Log::Info("GameEngine: spray can '" + spray.name() + "' tapped");
}

void GameEngine::SpraySelectionEnded(gs::Object&) {}

}  // namespace glam
