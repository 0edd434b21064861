// The lens and spray stages' entry points of GameEngine. Those stages are not playable yet: the
// stage routines turn to the Main camera and finish the stage with grade 3 after one blend, so
// a level that lists them still runs through. The tools' pick and placement calls are logged.
#include <string>

#include "framework/haptic_manager.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace glam {

gs::Routine GameEngine::ChangeToLens() {
  gs::Log::Info("GameEngine: the lens stage (stage " + std::to_string(_onStage) +
                ") is not playable yet; it finishes with grade 3");
  MakeLive(kCamMain);
  co_await gs::Wait{_camBlendTime};
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  StageFinished(3);
}

void GameEngine::LensSelected(gs::Object& lens) {
  gs::Log::Info("GameEngine: lens '" + lens.name() +
                "' tapped (the lens stage is not playable yet)");
}

void GameEngine::LensPut(int i) {
  gs::Log::Info("GameEngine: lens put on eye " + std::to_string(i) +
                " (the lens stage is not playable yet)");
}

gs::Routine GameEngine::ChangeToSpray() {
  gs::Log::Info("GameEngine: the spray stage (stage " + std::to_string(_onStage) +
                ") is not playable yet; it finishes with grade 3");
  MakeLive(kCamMain);
  co_await gs::Wait{_camBlendTime};
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  StageFinished(3);
}

void GameEngine::SpraySelected(gs::Object& spray) {
  gs::Log::Info("GameEngine: spray can '" + spray.name() +
                "' tapped (the spray stage is not playable yet)");
}

}  // namespace glam
