// The autoplay bot's part for the lens stage: it plays that stage through the real input path.
#pragma once

#include "platform/core/input.h"

namespace content {

class AutoplayBot;

class LensBot {
 public:
  // Fills INPUT through BOT's hands when a lens stage wants input this frame; true if it took
  // the frame.
  bool Apply(AutoplayBot& bot, gs::InputState& input, double now);
};

}  // namespace content
