// The autoplay bot's part for the spray stage: it plays that stage through the real input path.
#pragma once

#include "platform/core/input.h"

namespace content {

class AutoplayBot;

class SprayBot {
 public:
  // Fills INPUT through BOT's hands when a spray stage wants input this frame; true if it took
  // the frame.
  bool Apply(AutoplayBot& bot, gs::InputState& input, double now);
};

}  // namespace content
