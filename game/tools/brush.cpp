// Brush: following the finger over the character, and the moves to and from its rest pose.
#include "game/tools/brush.h"

namespace glam {
void Brush::SetBrushActive(bool active, StageTypeEnum, float) {
  _activated = active;
}
glm::vec3 Brush::GetHandImagePos() const {
  return glm::vec3(0.0f);
}
void Brush::RemapReferences(const gs::CloneMap&) {}
void Brush::OnEnable() {}
void Brush::Update() {}
}  // namespace glam
