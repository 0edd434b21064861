// The painting stage of GameEngine: the palette phase with its picks and brush animations, the
// switch to painting with the stage's painter settings, and the graded finish (also used by the
// spray stage).
#include <algorithm>

#include "framework/haptic_manager.h"
#include "framework/sound_manager.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "game/tools/spray_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/sphere_painter.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace glam {

using quorvel::HapticKind;
using quorvel::HapticManager;

// Runs as a routine. The palette is switched on only after the blend time has passed, so this step
// accepts no colour press while the camera is still moving.
gs::Routine GameEngine::ChangeToPalette() {
  MakeLive(kCamPalette);
  co_await gs::Wait{_camBlendTime};
  if (_paletteManager) _paletteManager->Active = true;
  if (_orderTextParent) _orderTextParent->SetActive(true);
  SetColorOrderText();
}

void GameEngine::SetColorOrderText() {
  // Rebuilt from the stage on each call, because ColorSelected erases entries from this list as
  // the colours are picked.
  _orderColorList.clear();
  for (PaintColorEnum c : _currentStage.paintColors) _orderColorList.emplace_back(NameOf(c));
  const auto& l = _orderColorList;
  std::string colours;
  // Only the label depends on the count. The list is already filled here, so picks are judged
  // against it even when the text stays as it was.
  switch (l.size()) {
    case 3:
      colours = l[0] + "," + l[1] + "," + l[2];
      break;
    case 2:
      colours = l[0] + "," + l[1];
      break;
    case 1:
      colours = l[0];
      break;
    default:
      return;  // other counts leave the label as it was
  }
  if (orderText) orderText->SetText(orderString + colours);
}

void GameEngine::ColorSelected(gs::Object& color) {
  // One pick at a time: the flag, shared with PlayToolPick, stays set until the last tween of
  // either branch completes, and presses in between are dropped.
  if (_onBrushAnimation) return;
  // Tested before the flag is set. Returning after it would leave the flag set with no tween to
  // clear it.
  if (!_currentBrush) return;
  _onBrushAnimation = true;

  std::string n = color.name();
  // Right means the name is still in the list. A colour already picked has been erased, so tapping
  // it again counts as wrong, unless the order lists it twice.
  const bool right =
      std::find(_orderColorList.begin(), _orderColorList.end(), n) != _orderColorList.end();
  gs::Transform& brush = _currentBrush->transform();
  Brush* brushComponent = _currentBrush;
  // Held weakly because the callbacks run later, when the colour object may be gone. They lock it
  // and skip the highlight if that fails.
  std::weak_ptr<gs::Object> colorRef = color.Weak();

  // The jump and the rotation below both take 0.5 s and run side by side. A wrong pick's sound and
  // camera shake hang on the jump, the rest of both outcomes on the rotation.
  auto jump = gs::Tween::Jump(brush, color.transform().position(), 0.025f, 1, 0.5f, false);
  if (!right)
    jump.OnComplete([this] {
      quorvel::SoundManager::Play(gs::Sound::WrongPick);
      StartRoutine(ShakeCam());
    });

  auto rotate = gs::Tween::LocalRotate(brush, glm::vec3(90.0f, 0.0f, 0.0f), 0.5f);
  if (right) {
    rotate.OnComplete([this, &brush, brushComponent, colorRef, n] {
      auto colorObj = colorRef.lock();
      gs::Object* highlight =
          colorObj && colorObj->childCount() > 0 ? colorObj->GetChild(0) : nullptr;
      if (highlight) highlight->SetActive(true);
      // One chime for the pick; the wiggle below buzzes the motor on every frame.
      quorvel::SoundManager::Play(gs::Sound::RightPick);
      std::weak_ptr<gs::Object> highlightRef =
          highlight ? highlight->Weak() : std::weak_ptr<gs::Object>();
      // A right pick holds the flag for about 1.5 s: 0.5 s of rotation, 0.5 s of wiggle and the
      // 0.5 s scale tween. A wrong one skips the wiggle and takes about 1 s.
      gs::Tween::ShakeRotation(brush, 0.5f, 20.0f, 10, 90.0f, true)
          .OnUpdate([] { HapticManager::Play(HapticKind::MediumImpact); })
          .OnComplete([this, &brush, brushComponent, highlightRef, n] {
            if (auto h = highlightRef.lock()) h->SetActive(false);
            // With active false, SetBrushActive ignores the other two arguments and sends the
            // brush back to its recorded pose.
            brushComponent->SetBrushActive(false, StageTypeEnum::PaintFace, 1);
            RaiseActionDone(1);
            // Looked up afresh by name, as no iterator is kept across the tweens. One entry goes
            // per pick.
            auto it = std::find(_orderColorList.begin(), _orderColorList.end(), n);
            if (it != _orderColorList.end()) _orderColorList.erase(it);
            gs::Tween::ScaleBy(brush, 0.0f, 0.5f).OnComplete([this] { _onBrushAnimation = false; });
            // The last colour starts the switch at once, without waiting for the scale tween
            // above.
            if (_orderColorList.empty()) StartRoutine(ColorSelectionEnded());
          });
    });
  } else {
    // The list is left alone here, so the same colours are still wanted on the next try.
    rotate.OnComplete([this, &brush, brushComponent] {
      brushComponent->SetBrushActive(false, StageTypeEnum::PaintFace, 1);
      gs::Tween::ScaleBy(brush, 0.0f, 0.5f).OnComplete([this] { _onBrushAnimation = false; });
    });
  }
}

// Closes the palette, sets the painter up for the face or the body, then waits out the blend
// before StartPaint enables it.
gs::Routine GameEngine::ColorSelectionEnded() {
  HapticManager::Play(HapticKind::MediumImpact);
  FixCameraPriority();
  if (_paletteManager) _paletteManager->Active = false;
  if (_orderTextParent) _orderTextParent->SetActive(false);
  if (painter) {
    // Common to face and body. The radius is set per stage below: 0.0075 for the face, 0.025 for
    // the body.
    painter->opacity = 0.5f;
    painter->scale = glm::vec3(1.0f, 1.0f, 10.0f);
  }
  const bool face = _currentStage.stageType == StageTypeEnum::PaintFace;
  const bool body = _currentStage.stageType == StageTypeEnum::PaintBody;
  if (face) {
    if (painter) painter->radius = 0.0075f;
    SetPaintGroup(0, kPaintGroupOpen);
    if (stageCameras.size() > kCamFace && stageCameras[kCamFace])
      stageCameras[kCamFace]->SetPriority(kPriorityLive);
    if (painter) painter->blendMode.texture = _currentStage.facePaintTexture;
  }
  if (body) {
    if (painter) painter->radius = 0.025f;
    SetPaintGroup(1, kPaintGroupOpen);
    if (stageCameras.size() > kCamBody && stageCameras[kCamBody])
      stageCameras[kCamBody]->SetPriority(kPriorityLive);
    if (painter) painter->blendMode.texture = _currentStage.bodyPaintTexture;
  }
  // Anything that is not a face stage uses the body camera here.
  const std::size_t followCam = face ? kCamFace : kCamBody;
  if (_currentBrush && stageCameras.size() > followCam && stageCameras[followCam])
    stageCameras[followCam]->follow = &_currentBrush->gameObject();
  // The brush's move and the wait below share one duration, so the brush is due at its rest point
  // when StartPaint runs.
  if (_currentBrush) _currentBrush->SetBrushActive(true, _currentStage.stageType, _camBlendTime);
  co_await gs::Wait{_camBlendTime};
  StartPaint();
}

void GameEngine::StartPaint() {
  // Comes first because it sets _currentDotObj, which the radius choice below relies on. A stage
  // without a paintLine places nothing.
  PlacePaintTarget();
  SetCameraDamping(false);
  // A target with "Full" in its name gets the wide radius even on a face stage, 0.025 in place of
  // 0.0075.
  if (gs::Object* dot = CurrentDotObj())
    if (dot->name().find("Full") != std::string::npos && painter) painter->radius = 0.025f;
  if (painter) painter->SetEnabled(true);
}

// Started by PercentageCalculator::End with its unclamped ratio. The grade is fixed early but
// reported only after the cameras, painter and tool are put back.
gs::Routine GameEngine::PaintFinished(float perc) {
  if (perc < 1.0f) co_await gs::Wait{1.0};
  // For example, 0.99 gives 3, 0.97 gives 2 and 0.92 gives 1.
  const int grade = perc >= 0.99f ? 3 : perc >= 0.95f ? 2 : 1;

  HapticManager::Play(HapticKind::Success);
  FixCameraPriority();
  CloseAllPaintableTextures();
  if (!stageCameras.empty() && stageCameras[kCamMain])
    stageCameras[kCamMain]->SetPriority(kPriorityLive);
  ClearCurrentDotObj();
  // Disabled before its texture is taken away, so it does not go on painting without one.
  if (painter) painter->SetEnabled(false);
  // The stage's paint is in the paintable texture now: its look is no longer needed.
  if (painter) painter->blendMode.texture = nullptr;
  // hairPaintTexture is not cleared with these two, because SetHairTexture still needs it below.
  _currentStage.facePaintTexture = nullptr;
  _currentStage.bodyPaintTexture = nullptr;

  if (_currentStage.stageType == StageTypeEnum::DyeHair) {
    if (_sprayManager) {
      _sprayManager->GoToDefault();
      _sprayManager->Move = false;
    }
    SetHairTexture(_currentStage.hairPaintTexture);
  } else if (_currentBrush) {
    _currentBrush->SetBrushActive(false, StageTypeEnum::PaintFace, 1);
  }
  // Turns the damping back on after StartPaint switched it off.
  SetCameraDamping(true);
  co_await gs::Wait{_camBlendTime};
  StageFinished(grade);
}

}  // namespace glam
