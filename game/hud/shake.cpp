// Shake: a fading rotation shake of 10 degrees on every axis for 2 s.
#include "game/hud/shake.h"

#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace glam {

void Shake::OnEnable() {
  gs::Tween::ShakeRotation(transform(), 2.0f, 10.0f, 10, 90.0f, true);
}

}  // namespace glam
