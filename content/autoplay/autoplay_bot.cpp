// The autoplay bot.
#include "content/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/screen_reading.h"
#include "content/autoplay/sweep.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "game/tools/percentage_calculator.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/ui/text.h"

namespace content {
namespace {

// Seven rows over the target, 0.3 s a row, every other pass a half row lower.
constexpr Sweep kPaintSweep{7, 0.3, 0.06f, 0.25f, 0.25f};
constexpr int kEnoughPasses = 8;   // passes after which "can finish" is good enough
constexpr int kGiveUpPasses = 14;  // the meter will not budge: lift and let the show go on

// The object named NAME that HELD holds, found again (shown or not) once the held one is gone:
// the first such object in a live scene, which is the one Engine::Find gives while it is shown.
gs::Object* Held(gs::Engine& engine, std::weak_ptr<gs::Object>& held, std::string_view name) {
  if (auto object = held.lock(); object && !object->IsDestroyed() && object->name() == name)
    return object.get();
  gs::Object* found = engine.FindEvenInactive(name);
  held = found ? found->Weak() : std::weak_ptr<gs::Object>();
  return found;
}

}  // namespace

AutoplayBot::AutoplayBot(gs::Engine& engine) : _engine(engine) {}

std::optional<glm::vec4> AutoplayBot::Locate(const std::string& name) const {
  return gs::LocateObjectOnScreen(_engine, name);
}

void AutoplayBot::Tap(gs::InputState& input, glm::vec2 at, const std::string& what) {
  _position = at;
  _down = true;
  _releaseNext = true;
  input.pointerPressed = true;
  input.pointerHeld = true;
  input.pointer = at;
  ++_taps;
  gs::Trace::Emit("bot", {{"do", "tap"}, {"what", what}});
}

bool AutoplayBot::TapObject(gs::InputState& input, const std::string& name) {
  auto rect = Locate(name);
  if (!rect) return false;
  Tap(input, CentreOf(*rect), name);
  return true;
}

void AutoplayBot::HoldAt(gs::InputState& input, glm::vec2 at) {
  _position = at;
  input.pointer = at;
  input.pointerHeld = true;
  if (!_down) {
    _down = true;
    input.pointerPressed = true;
    ++_strokes;
  }
}

void AutoplayBot::Lift(gs::InputState& input) {
  if (!_down) return;
  _down = false;
  input.pointerReleased = true;
  input.pointerHeld = false;
  input.pointer = _position;
}

void AutoplayBot::StopPainting(gs::InputState& input) {
  if (_down) {
    _down = false;
    input.pointerReleased = true;
    input.pointerHeld = false;
    input.pointer = _position;
  }
  if (_mode == Mode::Painting)
    gs::Trace::Emit("bot", {{"do", "lift"}, {"what", _target}, {"passes", _pass}});
  _mode = Mode::Idle;
}

void AutoplayBot::Paint(gs::InputState& input, double now) {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  gs::Object* dot = ge ? ge->CurrentDotObj() : nullptr;
  if (_dot.lock().get() != dot) {  // a new paint target (or none): look again
    _meter = nullptr;
    _dot = dot ? dot->Weak() : std::weak_ptr<gs::Object>();
  }
  if (Shown(dot) && !_meter) _meter = dot->GetComponent<glam::PercentageCalculator>();
  glam::PercentageCalculator* meter = Shown(dot) ? _meter : nullptr;
  // The target's projected area, found again every frame: the camera follows the brush.
  auto rect = meter ? gs::ScreenRectOfObject(*dot) : std::nullopt;
  if (!meter || meter->Ended() || !rect) {
    StopPainting(input);
    _waitUntil = now + 0.5;
    return;
  }
  const double t = now - _paintStart;
  _pass = kPaintSweep.PassAt(t);
  if ((meter->CanFinish() && _pass >= kEnoughPasses) || _pass >= kGiveUpPasses) {
    // Lift the finger: from 90% the meter ends the stage after two idle seconds.
    StopPainting(input);
    _waitUntil = now + 3.0;
    return;
  }
  // The painter aims above the finger by the screen-hit input's offset.
  HoldAt(input, kPaintSweep.PointAt(*rect, t) - glm::vec2(0, _touchOffset));
}

bool AutoplayBot::Apply(gs::InputState& input, double now) {
  input.pointerPressed = false;
  input.pointerReleased = false;
  input.keysPressed.clear();
  input.pointerHeld = _down;
  input.pointer = _position;
  if (_releaseNext) {
    _releaseNext = false;
    _down = false;
    input.pointerReleased = true;
    input.pointerHeld = false;
    return true;
  }
  if (_mode == Mode::Painting) {
    Paint(input, now);
    return true;
  }
  if (now < _waitUntil) return true;

  glam::CanvasController* hud = glam::CanvasController::Instance;
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!hud || !ge) return true;

  if (Shown(hud->tapToStartButton)) {
    if (TapObject(input, hud->tapToStartButton->name())) _waitUntil = now + 0.3;
    return true;
  }
  // A won show's coins first: odd levels take the double, even ones the single collection. The
  // NEXT tap waits until the burst has flown into the total and been counted.
  if (!hud->GoldCollected()) {
    static constexpr const char* kCollect[2] = {"collectButton", "doubleCollectButton"};
    const int first = hud->PrefIndex() % 2 ? 1 : 0;
    for (int which : {first, 1 - first}) {
      const char* name = kCollect[which];
      gs::Object* button = Held(_engine, _collect[which], name);
      if (Shown(button) && TapObject(input, name)) {
        _waitUntil = now + 1.5;
        return true;
      }
    }
  }
  for (gs::Object* button : {hud->winButton, hud->loseButton})
    if (Shown(button)) {
      if (TapObject(input, button->name())) _waitUntil = now + 1.0;
      return true;
    }

  if (_lens.Apply(*this, input, now)) return true;
  if (_spray.Apply(*this, input, now)) return true;

  // Picking: read what the order text asks for when it appears, tap one colour at a time.
  glam::PaletteManager* palette = glam::PaletteManager::Instance;
  if (palette && palette->Active && ge->orderText) {
    const std::string& text = ge->orderText->text();
    if (text != _orderSeen || ge->OnStage() != _stageSeen) {
      _orderSeen = text;
      _stageSeen = ge->OnStage();
      _toPick = OrderedNames(text, ge->orderString);
      gs::Trace::Emit("bot", {{"do", "read"}, {"what", text}});
    }
    if (!ge->OnBrushAnimation() && !_toPick.empty()) {
      std::string colour = _toPick.front();
      if (TapObject(input, colour)) {
        _toPick.erase(_toPick.begin());
        _waitUntil = now + 0.2;
      }
    }
    return true;
  }

  // Painting: once the paint target is out and the brush follows the finger.
  gs::Object* dot = ge->CurrentDotObj();
  glam::Brush* brush = ge->CurrentBrush();
  if (Shown(dot) && brush && brush->Activated()) {
    auto* meter = dot->GetComponent<glam::PercentageCalculator>();
    auto rect = meter && !meter->Ended() ? Locate(dot->name()) : std::nullopt;
    if (rect) {
      _mode = Mode::Painting;
      _target = dot->name();
      _dot = dot->Weak();
      _meter = meter;
      auto* hit = _engine.FindObjectOfType<gs::ScreenHitInput>();
      _touchOffset = hit ? hit->touchOffset : 0.0f;
      _paintStart = now;
      _pass = 0;
      // Where the area lies on screen (pixels, origin bottom-left), for whoever reads the trace;
      // written to a hundredth of a pixel, so the last bits of a maths library's sine don't
      // make one build's trace differ from another's.
      auto px = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
      gs::Trace::Emit("bot", {{"do", "paint"},
                              {"what", _target},
                              {"rect", {px(rect->x), px(rect->y), px(rect->z), px(rect->w)}}});
      Paint(input, now);
    }
  }
  return true;
}

}  // namespace content
