// The autoplay bot's part for the spray stage.
#include "content/autoplay/spray_bot.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/autoplay_bot.h"
#include "content/autoplay/screen_reading.h"
#include "content/autoplay/sweep.h"
#include "game/show/game_engine.h"
#include "game/tools/percentage_calculator.h"
#include "game/tools/spray_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/render/renderers.h"
#include "platform/ui/text.h"

namespace content {
namespace {

// Six rows over the hair from the top down, 0.3 s a row, every other pass a half row lower.
constexpr Sweep kHairSweep{6, 0.3, 0.1f, 0.0f, 0.5f};
constexpr int kGiveUpPasses = 12;  // past this, lift once the meter can finish

// The can in the holder named NAME (the holder's own children only: palette colours and tray
// lenses carry the same names).
gs::Object* CanNamed(const glam::SprayManager& manager, const std::string& name) {
  for (gs::Object* child : manager.gameObject().children())
    if (child->name() == name && Shown(child)) return child;
  // A can used in an earlier stage went back to its place but no longer hangs under the holder.
  gs::Object* used = manager.CurrentSpray();
  return used && used->name() == name && Shown(used) ? used : nullptr;
}

}  // namespace

bool SprayBot::Apply(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::SprayManager* manager = glam::SprayManager::Instance;
  if (!manager) return false;
  if (manager->Selection) {
    _spraying = false;
    return Pick(bot, input, now);
  }
  if (manager->Move) return Spray(bot, input, now);
  _spraying = false;
  return false;
}

bool SprayBot::Pick(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  glam::SprayManager* manager = glam::SprayManager::Instance;
  if (!ge || !ge->orderText || !Shown(ge->OrderTextParent()) || ge->OnBrushAnimation())
    return true;  // the holder is busy or the order is not shown: wait
  const auto names = OrderedNames(ge->orderText->text(), ge->orderString);
  const std::string colour = names.empty() ? std::string() : names.front();
  gs::Object* can = CanNamed(*manager, colour);
  auto rect = can ? gs::ScreenRectOfObject(*can) : std::nullopt;
  if (!rect) return true;
  gs::Trace::Emit("bot", {{"do", "read"}, {"what", ge->orderText->text()}});
  bot.Tap(input, CentreOf(*rect), colour);
  bot.WaitUntil(now + 0.3);
  return true;
}

bool SprayBot::Spray(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  gs::Object* dot = ge ? ge->CurrentDotObj() : nullptr;
  auto* meter = Shown(dot) ? dot->GetComponent<glam::PercentageCalculator>() : nullptr;
  gs::Object* hair = ge && ge->hairRenderer ? &ge->hairRenderer->gameObject() : nullptr;
  // The hair's box on screen, found again every frame: the camera follows the can.
  auto rect = hair ? gs::ScreenRectOfObject(*hair, _hairBounds) : std::nullopt;
  if (!meter || meter->Ended() || !rect) {
    bot.Lift(input);
    return true;
  }
  if (!_spraying) {
    _spraying = true;
    _sprayStart = now;
    gs::Trace::Emit("bot", {{"do", "spray"}, {"what", dot->name()}});
  }
  const double t = now - _sprayStart;
  _pass = kHairSweep.PassAt(t);
  if (_pass >= kGiveUpPasses && meter->CanFinish()) {
    // From 90% lifting the finger for two seconds ends the stage.
    bot.Lift(input);
    return true;
  }
  bot.HoldAt(input, kHairSweep.PointAt(*rect, t));
  return true;
}

}  // namespace content
