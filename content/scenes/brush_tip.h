// The brush's bristles take the colours the player has picked: from the first right pick of a
// painting stage until the brush goes back to rest, the tip shows the mean of the colours picked
// so far; otherwise its bare colour.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gs {
class MeshRenderer;
}

namespace content {

class BrushTip : public gs::Behaviour<BrushTip> {
 public:
  gs::MeshRenderer* bristles = nullptr;  // its material's colour is the tip's colour
  glm::vec4 bareColor{1.0f};

  // The colour the tip shows this frame.
  glm::vec4 TipColor() const;

  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Update() override;
};

}  // namespace content
