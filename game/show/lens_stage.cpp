// The lens stage of GameEngine: choose the lens the order names, drag it and its copy onto the
// eyes, and finish with the best grade once both eyes wear it.
#include <string>

#include "framework/haptic_manager.h"
#include "framework/sound_manager.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/lens_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace glam {

using quorvel::HapticKind;
using quorvel::HapticManager;

namespace {
// Runs the lens stage as a chain. ChangeToLens opens the selection and shows the order,
// LensSelected judges the tapped object, and a right pick moves on to the eyes and starts the lens
// manager's move routine. LensPut dresses one eye per call, and when both match, LensPutEnded
// closes the stage with grade 3.
constexpr float kLift = 1.0f;  // local units a tapped lens rises (and a wrong one drops)
}  // namespace

gs::Routine GameEngine::ChangeToLens() {
  HapticManager::Play(HapticKind::MediumImpact);
  MakeLive(kCamLens);
  co_await gs::Wait{_camBlendTime};
  // Opened only after the camera blend, together with the order the player has to follow.
  if (_lensManager) _lensManager->Selection = true;
  if (orderText) orderText->SetText(orderString + std::string(NameOf(_currentStage.lens)));
  if (_orderTextParent) _orderTextParent->SetActive(true);
}

void GameEngine::LensSelected(gs::Object& lens) {
  // The object's name must equal the member name letter for letter, such as "Turquoise".
  const bool right = lens.name() == NameOf(_currentStage.lens);
  // The callback keeps a reference and runs after the lift, so the lens object must outlive it.
  PlayToolPick(lens, right, kLift, [this, &lens] { LensSelectionEnded(lens); });
}

void GameEngine::LensSelectionEnded(gs::Object& lens) {
  HapticManager::Play(HapticKind::MediumImpact);
  MakeLive(kCamEye);
  if (_lensManager) _lensManager->StartRoutine(_lensManager->StartMove(lens, _camBlendTime));
  PlacePaintTarget();
}

void GameEngine::LensPut(int i) {
  HapticManager::Play(HapticKind::SoftImpact);
  quorvel::SoundManager::Play(gs::Sound::LensPop);
  if (eyeRenderer && i >= 0) {
    std::vector<gs::MaterialPtr> materials = eyeRenderer->materials;
    // An index without a material slot changes no eye, but the action is still raised below.
    if (static_cast<std::size_t>(i) < materials.size()) {
      materials[static_cast<std::size_t>(i)] = _currentStage.eyeMaterial;
      eyeRenderer->materials = std::move(materials);
    }
  }
  RaiseActionDone(2);
  if (!eyeRenderer || eyeRenderer->materials.size() < 2) return;
  const gs::MaterialPtr& a = eyeRenderer->materials[0];
  const gs::MaterialPtr& b = eyeRenderer->materials[1];
  // Compared by name, so two separate material objects with one name count as a match. After the
  // first lens the names normally still differ, and the second makes them equal.
  if (a && b && a->name == b->name) StartRoutine(LensPutEnded());
}

gs::Routine GameEngine::LensPutEnded() {
  HapticManager::Play(HapticKind::MediumImpact);
  MakeLive(kCamMain);
  if (_lensManager) _lensManager->Move = false;
  ClearCurrentDotObj();
  // Has to precede StageFinished, which advances the index that FillStage reads. With finished
  // set, the segment fills to 1 and the 0 is ignored.
  if (_canvasController) _canvasController->FillStage(true, true, 0);
  co_await gs::Wait{_camBlendTime};
  StageFinished(3);
}

}  // namespace glam
