// The HUD's stage bar: one segment per stage, centred in a row, filled as stages run.
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace glam {
namespace {
constexpr float kSegmentPitch = 125.0f;  // reference units between segment centres
constexpr int kMaxLaidOut = 5;
}  // namespace

void CanvasController::SetStagePositions(int count) {
  const float y = stageParentList.at(0)->anchoredPosition().y;
  for (int i = 0; i < count; ++i)
    stageParentList.at(static_cast<std::size_t>(i))->gameObject().SetActive(true);
  if (count < 1 || count > kMaxLaidOut) return;  // other counts keep their design positions
  for (int i = 0; i < count; ++i) {
    const float x = kSegmentPitch * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f);
    stageParentList[static_cast<std::size_t>(i)]->SetAnchoredPosition({x, y});
  }
}

void CanvasController::FillStage(bool started, bool finished, float perc) {
  GameEngine* ge = _ge ? _ge : GameEngine::Instance;
  const auto i = static_cast<std::size_t>(ge ? ge->OnStage() : 0);
  if (!started) {
    stageFillBGList.at(i)->fillAmount = 1.0f;
    return;
  }
  stageFillList.at(i)->fillAmount = finished ? 1.0f : perc;
}

}  // namespace glam
