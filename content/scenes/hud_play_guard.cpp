// The side column and chat give way to the play; the side buttons answer a tap.
#include "content/scenes/hud_play_guard.h"

#include <algorithm>
#include <string>

#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/lens_manager.h"
#include "game/tools/palette_manager.h"
#include "game/tools/spray_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/particles.h"
#include "platform/ui/text.h"

namespace content {

// Asks the tools first and the cameras last. A missing tool manager counts as idle, and with no
// GameEngine the answer rests on the managers alone.
bool PlayAreaGuard::PlayIsBusy() {
  if (glam::PaletteManager::Instance && glam::PaletteManager::Instance->Active) return true;
  if (auto* lens = glam::LensManager::Instance; lens && (lens->Selection || lens->Move))
    return true;
  if (auto* spray = glam::SprayManager::Instance; spray && (spray->Selection || spray->Move))
    return true;
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return false;
  if (ge->CurrentBrush() && ge->CurrentBrush()->Activated()) return true;
  if (ge->OnBrushAnimation()) return true;
  // The palette, the lens tray or the cans in view: the pick is about to open, or just closed.
  for (int k : {glam::kCamPalette, glam::kCamLens, glam::kCamSprayHolder}) {
    // The index is checked against the list's size and the entry against null, so a stage with
    // fewer cameras is simply not busy on that account.
    const auto i = static_cast<std::size_t>(k);
    if (i < ge->stageCameras.size() && ge->stageCameras[i] &&
        ge->stageCameras[i]->priority() == glam::kPriorityLive)
      return true;
  }
  return false;
}

void PlayAreaGuard::Update() {
  const bool endPanelUp = hud && hud->endPanel && hud->endPanel->activeSelf();
  const bool away = endPanelUp || PlayIsBusy();
  // Away at once (a finger must never land on them), back with a fade.
  _shown = away ? 0.0f : std::min(1.0f, _shown + gs::Time::Delta() / fadeInTime);
  for (gs::Object* o : hideWhilePlaying) {
    if (!o) continue;
    // SetActive is called only when the state has to change, not on every frame.
    if (o->activeSelf() == away) o->SetActive(!away);
    if (auto* group = o->GetComponent<gs::CanvasGroup>()) {
      group->alpha = _shown;
      // Taps stay off until the fade is complete, so a half-visible button can't take a stroke
      // meant for the play.
      group->blocksRaycasts = _shown >= 1.0f;
    }
  }
  glam::GameEngine* ge = glam::GameEngine::Instance;
  // Without a hud or an engine, between levels or under the end panel this is 0, the face layout.
  const int body = hud && hud->LevelPlaying() && !endPanelUp && ge &&
                   ge->CurrentStage().stageType == glam::StageTypeEnum::PaintBody;
  // _placedForBody starts at -1, which matches neither 0 nor 1, so the first Update always places
  // the elements; later ones act only on a change.
  if (body == _placedForBody) return;
  _placedForBody = body;
  for (const Placed& p : movedInBodyStages)
    if (p.element) p.element->Set(body ? p.bodyLayout : p.faceLayout);
}

void PlayAreaGuard::RemapReferences(const gs::CloneMap& map) {
  hud = map.Map(hud);
  for (auto*& o : hideWhilePlaying) o = map.Map(o);
  for (Placed& p : movedInBodyStages) p.element = map.Map(p.element);
}

void SideButton::Start() {
  if (auto* button = gameObject().GetComponent<gs::Button>())
    button->AddListener([this] { Tapped(); });
}

void SideButton::Tapped() {
  // A tap during a pop restarts it at full size.
  _pop = popTime;
  if (countLabel) {
    ++count;
    countLabel->SetText(std::to_string(count));
  }
  if (hearts) hearts->Emit(5);
}

void SideButton::Update() {
  // At rest the scale is left alone.
  if (_pop <= 0) return;
  _pop = std::max(0.0f, _pop - gs::Time::Delta());
  const float k = _pop / popTime;  // 1 right after the tap, 0 at rest
  // The curve k(2 - k) eases the return: with popScale 1.18, k = 1 gives 1.18, k = 0.5 gives 1.135
  // and k = 0 gives exactly 1.
  transform().SetLocalScale(glm::vec3(1.0f + (popScale - 1.0f) * k * (2.0f - k)));
}

void SideButton::RemapReferences(const gs::CloneMap& map) {
  countLabel = map.Map(countLabel);
  hearts = map.Map(hearts);
}

}  // namespace content
