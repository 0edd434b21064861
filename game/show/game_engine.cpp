// GameEngine: lifecycle, level choice and the stage flow.
#include "game/show/game_engine.h"

namespace glam {

GameEngine* GameEngine::Instance = nullptr;

GameEngine::GameEngine(const GameEngine& other)
    : Behaviour(other),
      paintingCamDamping(other.paintingCamDamping),
      anim(other.anim),
      paintableTextures(other.paintableTextures),
      levelDetails(other.levelDetails),
      stageCameras(other.stageCameras),
      orderText(other.orderText),
      orderString(other.orderString),
      startComment(other.startComment),
      painter(other.painter),
      eyeRenderer(other.eyeRenderer),
      hairRenderer(other.hairRenderer),
      faceRenderer(other.faceRenderer),
      isHandOn(other.isHandOn),
      handImage(other.handImage) {}

GameEngine::~GameEngine() = default;

gs::Object* GameEngine::CurrentDotObj() const {
  return _currentDotObj.lock().get();
}
void GameEngine::StartGame() {
  StartStage();
}
void GameEngine::StartStage() {}
void GameEngine::StageFinished(int) {}
void GameEngine::FixCameraPriority() {}
void GameEngine::SetCameraDamping(bool) {}
gs::Routine GameEngine::EndStageFail() {
  co_return;
}
void GameEngine::CloseAllPaintableTextures() {}
gs::Routine GameEngine::ChangeToPalette() {
  co_return;
}
void GameEngine::SetColorOrderText() {}
void GameEngine::ColorSelected(gs::Object&) {}
gs::Routine GameEngine::ColorSelectionEnded() {
  co_return;
}
void GameEngine::StartPaint() {}
gs::Routine GameEngine::PaintFinished(float) {
  co_return;
}
gs::Routine GameEngine::ChangeToLens() {
  co_return;
}
void GameEngine::LensSelected(gs::Object&) {}
void GameEngine::LensPut(int) {}
gs::Routine GameEngine::ChangeToSpray() {
  co_return;
}
void GameEngine::SpraySelected(gs::Object&) {}
void GameEngine::Blink(int) {}
void GameEngine::GetHappy(bool) {}
void GameEngine::GetSad() {}
void GameEngine::Surprised() {}
gs::Routine GameEngine::ShakeCam() {
  co_return;
}
bool GameEngine::CallMethod(std::string_view name) {
  if (name == "StartStage") {
    StartStage();
    return true;
  }
  return false;
}
void GameEngine::RemapReferences(const gs::CloneMap&) {}
void GameEngine::Awake() {
  Instance = this;
}
void GameEngine::Start() {}
void GameEngine::Update() {}
void GameEngine::OnDisable() {}

}  // namespace glam
