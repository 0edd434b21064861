// Whether the show is in the middle of a painting stage: its paint target is out, the target's
// meter still measures and the brush follows the finger.
#pragma once

#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/object.h"

namespace gs::testing {

inline bool PaintingNow() {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return false;
  gs::Object* dot = ge->CurrentDotObj();
  glam::Brush* brush = ge->CurrentBrush();
  if (!dot || !brush || !brush->Activated()) return false;
  auto* meter = dot->GetComponent<glam::PercentageCalculator>();
  return meter && meter->enabled() && !meter->Ended();
}

}  // namespace gs::testing
