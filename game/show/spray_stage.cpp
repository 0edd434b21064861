// The spray stage of GameEngine: choose the can the order names, then spray the hair until the
// coverage meter ends the stage (the finish is the painting stage's PaintFinished).
#include <string>

#include "framework/haptic_manager.h"
#include "game/show/game_engine.h"
#include "game/tools/spray_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/sphere_painter.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace glam {

using quorvel::HapticKind;
using quorvel::HapticManager;

namespace {
// A picked can rises this far (local y) and comes back down after a wrong pick.
constexpr float kLift = 0.05f;
}  // namespace

gs::Routine GameEngine::ChangeToSpray() {
  HapticManager::Play(HapticKind::MediumImpact);
  MakeLive(kCamSprayHolder);
  co_await gs::Wait{_camBlendTime};
  if (_sprayManager) _sprayManager->Selection = true;
  if (orderText) orderText->SetText(orderString + std::string(NameOf(_currentStage.sprayColor)));
  if (_orderTextParent) _orderTextParent->SetActive(true);
}

void GameEngine::SpraySelected(gs::Object& spray) {
  if (_onBrushAnimation) return;
  _onBrushAnimation = true;
  if (_orderTextParent) _orderTextParent->SetActive(false);

  const bool right = spray.name() == NameOf(_currentStage.sprayColor);
  gs::Transform* can = &spray.transform();
  gs::Object* sprayObj = &spray;
  gs::Tween::LocalMoveY(*can, kLift, 0.5f).SetRelative().OnComplete([this, can, sprayObj, right] {
    if (right) {
      HapticManager::Play(HapticKind::MediumImpact);
      RaiseActionDone(2);
      SpraySelectionEnded(*sprayObj);
      gs::Tween::ScaleBy(*can, 0.0f, 0.5f).OnComplete([this] { _onBrushAnimation = false; });
      return;
    }
    StartRoutine(ShakeCam());
    gs::Tween::ShakePosition(*can, 0.25f, 0.01f, 10, 90.0f, false, true).OnComplete([this, can] {
      gs::Tween::LocalMoveY(*can, -kLift, 0.25f).SetRelative().OnComplete([this, can] {
        gs::Tween::ScaleBy(*can, 0.0f, 0.5f).OnComplete([this] { _onBrushAnimation = false; });
        if (_orderTextParent) _orderTextParent->SetActive(true);
      });
    });
  });
}

void GameEngine::SpraySelectionEnded(gs::Object& spray) {
  HapticManager::Play(HapticKind::MediumImpact);
  MakeLive(kCamHair);
  if (stageCameras.size() > kCamHair && stageCameras[kCamHair])
    stageCameras[kCamHair]->follow = &spray;

  if (painter) {
    painter->radius = 0.05f;
    painter->opacity = 0.1f;
    painter->scale = glm::vec3(3.0f, 3.0f, 3.0f);
  }
  SetPaintGroup(2, kPaintGroupOpen);
  if (painter) painter->blendMode.texture = _currentStage.hairPaintTexture;

  if (_currentStage.paintLine) {
    gs::Object& dot =
        gameObject().engine().Instantiate(*_currentStage.paintLine, transform().position(),
                                          _currentStage.paintLine->transform().rotation());
    _currentDotObj = dot.Weak();
  }
  if (_sprayManager) _sprayManager->StartRoutine(_sprayManager->StartMove(spray, _camBlendTime));
  SetCameraDamping(true);
}

}  // namespace glam
