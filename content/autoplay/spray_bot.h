// The autoplay bot's part for the spray stage: it plays that stage through the real input path.
// While the holder waits for a pick it reads the colour from the order text and taps that can
// (found among the holder's children, since palette colours and lenses share the cans' names);
// once the can follows the finger it sweeps rows across the hair on screen, as a person would,
// until the coverage meter ends the stage.
#pragma once

#include <string>

#include "platform/backend/headless/object_locator.h"
#include "platform/core/input.h"

namespace content {

class AutoplayBot;

class SprayBot {
 public:
  // Fills INPUT through BOT's hands when a spray stage wants input this frame; true if it took
  // the frame.
  bool Apply(AutoplayBot& bot, gs::InputState& input, double now);

 private:
  bool Pick(AutoplayBot& bot, gs::InputState& input, double now);
  bool Spray(AutoplayBot& bot, gs::InputState& input, double now);

  gs::MeshBoundsMemo _hairBounds;  // the hair mesh is large; its box is measured once
  bool _spraying = false;
  double _sprayStart = 0;
  int _pass = 0;
};

}  // namespace content
