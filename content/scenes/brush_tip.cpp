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
  // Runs every frame: counts instead of a copy of the list. The first n asks of a colour that
  // is n times on the list of colours still to pick are still to pick; the later ones are picked.
  const std::vector<std::string>& remaining = ge->OrderColorList();
  const auto& asked = stage.paintColors;
  glm::vec4 sum(0.0f);
  int picked = 0;
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const glam::PaintColorEnum c = asked[k];
    const auto left = std::count(remaining.begin(), remaining.end(), glam::NameOf(c));
    const auto before =
        std::count(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(k), c);
    if (before < left) continue;  // still to pick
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
