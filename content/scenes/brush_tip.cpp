// The brush tip's colour: the colours picked in the running painting stage.
#include "content/scenes/brush_tip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/art/paint_colors.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/core/object.h"
#include "platform/render/renderers.h"

namespace content {

glm::vec4 BrushTip::TipColor() const {
  auto* ge = glam::GameEngine::Instance;
  const auto* brush = gameObject().GetComponent<glam::Brush>();
  if (!ge || !brush || ge->CurrentBrush() != brush) return bareColor;
  const glam::StageDetails& stage = ge->CurrentStage();
  if (stage.stageType != glam::StageTypeEnum::PaintFace &&
      stage.stageType != glam::StageTypeEnum::PaintBody)
    return bareColor;
  // Only while the palette listens or the brush paints: before the order is read and after the
  // stage the list of colours still to pick says nothing about this stage.
  const auto* palette = glam::PaletteManager::Instance;
  if (!brush->Activated() && !(palette && palette->Active)) return bareColor;
  std::vector<std::string> remaining = ge->OrderColorList();
  glm::vec4 sum(0.0f);
  int picked = 0;
  for (glam::PaintColorEnum c : stage.paintColors) {
    auto it = std::find(remaining.begin(), remaining.end(), glam::NameOf(c));
    if (it != remaining.end()) {
      remaining.erase(it);  // still to pick
      continue;
    }
    sum += PaintColorValue(c);
    ++picked;
  }
  return picked ? sum / static_cast<float>(picked) : bareColor;
}

void BrushTip::Update() {
  if (!bristles || !bristles->material()) return;
  bristles->material()->color = TipColor();
}

void BrushTip::RemapReferences(const gs::CloneMap& map) {
  bristles = map.Map(bristles);
}

}  // namespace content
