// CanvasController: lifecycle, level labels and the tap to start.
#include "game/hud/canvas_controller.h"

namespace glam {
CanvasController* CanvasController::Instance = nullptr;
CanvasController::CanvasController(const CanvasController& other) : Behaviour(other) {}
CanvasController::~CanvasController() = default;
void CanvasController::SetUI(const LevelDetail&) {}
void CanvasController::TappedToStart() {}
void CanvasController::SetStagePositions(int) {}
void CanvasController::FillStage(bool, bool, float) {}
void CanvasController::OnActionDone(int) {}
void CanvasController::StageCompleted(float, float) {}
void CanvasController::DefaultUIActions() {}
void CanvasController::LevelCompleted(bool) {}
void CanvasController::NextButtonTapped() {}
void CanvasController::TryAgainButtonTapped() {}
void CanvasController::ChangeRibbon() {}
void CanvasController::ChangeBackground() {}
bool CanvasController::CallMethod(std::string_view) {
  return false;
}
void CanvasController::RemapReferences(const gs::CloneMap&) {}
void CanvasController::Awake() {
  Instance = this;
}
void CanvasController::OnEnable() {}
void CanvasController::Start() {}
void CanvasController::OnDisable() {}
void CanvasController::ViewerAdded(float, float) {}
void CanvasController::Donated(float, float) {}
void CanvasController::Commented(float, float) {}
gs::Tween CanvasController::CounterTween(float&, float, float, int, int, gs::Tween&, bool,
                                         gs::Text* const&, const char*) {
  return {};
}
gs::Routine CanvasController::AnimateHearts() {
  co_return;
}
void CanvasController::ScaleUpDown(gs::Object*) {}
gs::Routine CanvasController::ShowEndButton(bool) {
  co_return;
}
void CanvasController::ShowConfetties() {}
void CanvasController::OnBubbleArrived() {}
}  // namespace glam
