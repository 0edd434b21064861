// Shake: wobbles an interface element's rotation once whenever it is shown (2 s, fading out).
// Each enable starts another shake from the rotation the element has then; nothing stops it.
#pragma once

#include "platform/core/component.h"

namespace glam {

class Shake : public gs::Behaviour<Shake> {
 protected:
  void OnEnable() override;
};

}  // namespace glam
