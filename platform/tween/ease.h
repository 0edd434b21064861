// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.
//
// Every curve starts at exactly 0 and ends at exactly 1; the Back and Elastic curves overshoot
// in between. The tween service applies them per loop; anyone else may use EaseValue directly.
#pragma once

#include <cstdint>

namespace gs {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for time progress t; t is clamped to 0..1 (0 gives 0, 1 gives 1 exactly).
float EaseValue(Ease ease, float t);

// The member name ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);

}  // namespace gs
