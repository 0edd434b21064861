// ScaleUpDown: half a loop up to endScaleValue, half a loop back, as yoyo loops of one tween.
#include "game/hud/scale_up_down.h"

#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace glam {

void ScaleUpDown::OnEnable() {
  if (numberOfLoops == 0) return;
  gs::Tween::Scale(transform(), endScaleValue, duration * 0.5f)
      .SetLoops(numberOfLoops * 2, gs::LoopType::Yoyo);
}

}  // namespace glam
