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
  const bool right = spray.name() == NameOf(_currentStage.sprayColor);
  PlayToolPick(spray, right, kLift, [this, &spray] { SpraySelectionEnded(spray); });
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

  PlacePaintTarget();
  if (_sprayManager) _sprayManager->StartRoutine(_sprayManager->StartMove(spray, _camBlendTime));
  SetCameraDamping(true);
}

}  // namespace glam
