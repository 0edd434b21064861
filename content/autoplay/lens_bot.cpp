// The autoplay bot's part for the lens stage.
#include "content/autoplay/lens_bot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/autoplay/autoplay_bot.h"
#include "content/autoplay/screen_reading.h"
#include "content/scenes/scene_look.h"
#include "game/show/game_engine.h"
#include "game/tools/lens_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/ui/text.h"

namespace content {
namespace {

constexpr int kDragSteps = 24;      // frames from the lens to the eye
constexpr double kAfterTap = 0.3;   // seconds to let a pick start before looking again
constexpr double kAfterDrag = 0.2;  // seconds between two drags

// The lens the order card names.
std::string OrderedLens(const glam::GameEngine& ge) {
  if (!ge.orderText) return {};
  auto names = OrderedNames(ge.orderText->text(), ge.orderString);
  return names.empty() ? std::string() : names.front();
}

// The lenses waiting to be dragged: lens-layer objects that have left the tray.
std::vector<gs::Object*> WaitingLenses(gs::Engine& engine) {
  std::vector<gs::Object*> out;
  for (gs::Object* o : engine.Objects())
    if (Shown(o) && o->layer() == kLensLayer && !o->parent()) out.push_back(o);
  return out;
}

}  // namespace

bool LensBot::Apply(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::LensManager* lm = glam::LensManager::Instance;
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!lm || !ge) return false;
  if (_drag.frame >= 0) {
    StepDrag(bot, input, now);
    return true;
  }
  if (lm->Selection) return Choose(bot, input, now);
  if (lm->Move) return Place(bot, input, now);
  // Between the phases the stage wants no input; keep the other parts out while it runs.
  return ge->CurrentStage().stageType == glam::StageTypeEnum::PutLens &&
         ge->OnStage() <
             static_cast<int>(ge->CurrentLevel() ? ge->CurrentLevel()->stages.size() : 0);
}

bool LensBot::Choose(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::GameEngine& ge = *glam::GameEngine::Instance;
  gs::Object* card = ge.OrderTextParent();
  if (!Shown(card) || ge.OnBrushAnimation()) return true;
  const std::string wanted = OrderedLens(ge);
  gs::Object& tray = glam::LensManager::Instance->gameObject();
  for (int i = 0; i < tray.childCount(); ++i) {
    gs::Object* lens = tray.GetChild(i);
    if (!Shown(lens) || lens->name() != wanted || lens->layer() != kLensLayer) continue;
    if (auto rect = gs::ScreenRectOfObject(*lens)) {
      bot.Tap(input, CentreOf(*rect), "lens " + wanted);
      bot.WaitUntil(now + kAfterTap);
    }
    return true;
  }
  return true;
}

bool LensBot::Place(AutoplayBot& bot, gs::InputState& input, double now) {
  glam::LensManager& lm = *glam::LensManager::Instance;
  gs::Camera* cam = gs::Camera::main();
  if (!cam || bot.FingerDown()) return true;
  gs::Engine& engine = lm.gameObject().engine();
  for (gs::Object* lens : WaitingLenses(engine)) {
    auto rect = gs::ScreenRectOfObject(*lens);
    if (!rect) continue;
    // The free eye nearest to this lens on screen, as a person would reach for it.
    const glm::vec2 from = CentreOf(*rect);
    int spot = -1;
    glm::vec2 to(0.0f);
    for (int i = 0; i < static_cast<int>(lm.eyePositions.size()); ++i) {
      if (lm.IsSpotRetired(i)) continue;
      glm::vec3 eye = cam->WorldToScreenPoint(lm.eyePositions[static_cast<std::size_t>(i)]);
      if (eye.z <= 0) continue;
      if (spot < 0 || glm::distance(glm::vec2(eye), from) < glm::distance(to, from)) {
        spot = i;
        to = glm::vec2(eye);
      }
    }
    if (spot < 0) return true;
    _drag.lens = lens->Weak();
    _drag.from = from;
    // After a miss, aim a pixel or two off the spot, in case the spot itself is the trouble.
    const float wiggle = static_cast<float>(_misses % 3) - 1.0f;
    _drag.to = to + glm::vec2(wiggle, -wiggle) * static_cast<float>(_misses > 0);
    _drag.frame = 0;
    gs::Trace::Emit("bot", {{"do", "drag"}, {"what", lens->name()}, {"eye", spot}});
    StepDrag(bot, input, now);
    return true;
  }
  return true;
}

void LensBot::StepDrag(AutoplayBot& bot, gs::InputState& input, double now) {
  const int f = _drag.frame++;
  if (f <= kDragSteps) {
    float t = static_cast<float>(f) / kDragSteps;
    t = t * t * (3.0f - 2.0f * t);  // a finger starts and stops gently
    bot.HoldAt(input, _drag.from + (_drag.to - _drag.from) * t);
    return;
  }
  if (f == kDragSteps + 1) {  // a last frame at rest on the eye
    bot.HoldAt(input, _drag.to);
    return;
  }
  bot.Lift(input);
  auto lens = _drag.lens.lock();
  const bool missed = lens && !lens->IsDestroyed();
  _misses = missed ? _misses + 1 : 0;
  if (missed) gs::Trace::Emit("bot", {{"do", "missed"}, {"what", lens->name()}});
  _drag = Drag{};
  bot.WaitUntil(now + kAfterDrag);
}

}  // namespace content
