// ScaleUpDown: makes an interface element breathe whenever it is shown. Each enable starts one
// scale tween from the element's scale at that moment up to endScaleValue and back, a set number
// of times or endlessly; the component keeps no handle to it, so disabling the element does not
// stop it and enabling it again starts another.
#pragma once

#include "platform/core/component.h"

namespace glam {

class ScaleUpDown : public gs::Behaviour<ScaleUpDown> {
 public:
  static constexpr const char* kNumberOfLoopsHint = "1 means 1 complete loop. -1 means endless";
  static constexpr const char* kEndScaleValueHint = "Value is end value";
  static constexpr const char* kDurationHint = "Duration of 1 complete loop";

  // "1 means 1 complete loop. -1 means endless". Any negative count breathes endlessly; 0 means
  // no loop at all: the element is left at its own scale and no tween is started.
  int numberOfLoops = 1;
  // "Value is end value": the scale at the top of each loop, on every axis.
  float endScaleValue = 1.1f;
  // "Duration of 1 complete loop": seconds to grow and shrink back once.
  float duration = 1.0f;

 protected:
  void OnEnable() override;
};

}  // namespace glam
