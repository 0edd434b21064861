// The pill that answers a tap during a pick.
#include "content/scenes/busy_hint.h"

#include <algorithm>

#include "game/show/game_engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace content {

std::string BusyHint::TextForStage() {
  auto* ge = glam::GameEngine::Instance;
  if (!ge) return "One moment...";
  switch (ge->CurrentStage().stageType) {
    case glam::StageTypeEnum::PaintFace:
    case glam::StageTypeEnum::PaintBody:
      return "The brush is busy...";
    case glam::StageTypeEnum::DyeHair:
      return "The can is on its way...";
    case glam::StageTypeEnum::PutLens:
      return "The lenses are on their way...";
  }
  return "One moment...";
}

void BusyHint::Start() {
  if (group) group->alpha = 0.0f;
}

void BusyHint::Update() {
  auto* ge = glam::GameEngine::Instance;
  // Only a tap that comes once a pick is under way: the tap that starts the pick is the pick's.
  const bool busy = ge && ge->OnBrushAnimation();
  const bool wasBusy = _wasBusy;
  _wasBusy = busy;
  if (busy && wasBusy && gs::Input::GetPointerDown(0)) {
    if (label) label->SetText(TextForStage());
    _left = showTime;
    ++_shown;
  } else {
    _left = std::max(0.0f, _left - gs::Time::Delta());
  }
  if (group) group->alpha = std::clamp(_left / fadeTime, 0.0f, 1.0f);
}

void BusyHint::RemapReferences(const gs::CloneMap& map) {
  label = map.Map(label);
  group = map.Map(group);
}

}  // namespace content
