// The autoplay bot's part for the spray stage.
#include "content/autoplay/spray_bot.h"

#include "content/autoplay/autoplay_bot.h"

namespace content {

bool SprayBot::Apply(AutoplayBot&, gs::InputState&, double) {
  return false;
}

}  // namespace content
