// The autoplay bot's part for the lens stage.
#include "content/autoplay/lens_bot.h"

#include "content/autoplay/autoplay_bot.h"

namespace content {

bool LensBot::Apply(AutoplayBot&, gs::InputState&, double) {
  return false;
}

}  // namespace content
