// PercentageCalculator: measuring coverage, driving the stage bar and ending the painting once.
#include "game/tools/percentage_calculator.h"

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/paint/change_counter.h"
#include "platform/render/renderers.h"

namespace glam {
namespace {
constexpr float kEndAtOnce = 0.99f;
constexpr float kCanFinish = 0.9f;
constexpr float kIdleSeconds = 2.0f;
}  // namespace

// Copies the design-time values only. The ended flag, the finish flag and the idle timer start
// fresh, so a copied target measures anew.
PercentageCalculator::PercentageCalculator(const PercentageCalculator& other)
    : Behaviour(other),
      maxCount(other.maxCount),
      dotMeshRenderer(other.dotMeshRenderer),
      dotWhiteMat(other.dotWhiteMat),
      dotGreenMat(other.dotGreenMat),
      changeCounter(other.changeCounter) {}

float PercentageCalculator::Ratio() const {
  if (!changeCounter) return 0.0f;
  // maxCount must not be zero. For example, 4500 changed pixels with a maxCount of 5000 give 0.9.
  return static_cast<float>(changeCounter->count()) / maxCount;
}

void PercentageCalculator::RemapReferences(const gs::CloneMap& map) {
  dotMeshRenderer = map.Map(dotMeshRenderer);
  changeCounter = map.Map(changeCounter);
}

void PercentageCalculator::OnEnable() {
  _ge = GameEngine::Instance;
  if (!_ge) _ge = gameObject().engine().FindObjectOfType<GameEngine>();
  _canvasController = CanvasController::Instance;
  if (!_canvasController)
    _canvasController = gameObject().engine().FindObjectOfType<CanvasController>();
  _hasDot = dotMeshRenderer != nullptr;
}

void PercentageCalculator::End(float ratio) {
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  // Started on the engine rather than on this component, because PaintFinished clears the current
  // paint target partway through.
  if (_ge) _ge->StartRoutine(_ge->PaintFinished(ratio));
}

void PercentageCalculator::Update() {
  if (_ended) return;
  if (_hasDot && dotWhiteMat) dotWhiteMat->mainTextureOffset.x += gs::Time::Delta();
  const float ratio = Ratio();

  if (ratio >= kEndAtOnce) {
    // Set for good, so later frames return at the top and PaintFinished is started once.
    _ended = true;
    End(ratio);
    return;
  }
  if (ratio >= kCanFinish) {
    if (_hasDot && dotGreenMat) dotMeshRenderer->SetMaterial(dotGreenMat);
    // Stays set if the ratio later drops below 0.9, so the idle countdown still runs.
    _canFinish = true;
  } else if (!_canFinish) {
    if (_canvasController) _canvasController->FillStage(true, false, ratio);
    return;
  }

  if (gs::Input::GetPointerDown(0) || gs::Input::GetPointerUp(0) || gs::Input::GetPointer(0)) {
    // Any touch restarts the full two seconds, so the stage does not end in the middle of a
    // stroke.
    _endTimer = 0;
  } else {
    _endTimer += gs::Time::Delta();
    if (_endTimer >= kIdleSeconds) {
      _canFinish = false;
      // For example, a ratio of 0.93 left untouched for two seconds ends here and is graded 1 by
      // PaintFinished.
      End(ratio);
      _ended = true;
      return;
    }
  }
  if (_canvasController) _canvasController->FillStage(true, false, ratio);
}

}  // namespace glam
