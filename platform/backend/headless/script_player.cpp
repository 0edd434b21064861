// Script playback: commands due by the frame's time become pointer and key input.
#include "platform/backend/headless/script_player.h"

#include <cmath>

#include "platform/core/trace.h"

namespace gs {
namespace {
// Lets a command run on its intended frame when rounding leaves the frame's time a hair below the
// written one; it is tiny beside a 1/60 s step.
constexpr double kEpsilon = 1e-7;
constexpr int kSweepRows = 6;

// A boustrophedon sweep over the rectangle, inset a little, as t goes 0..1.
glm::vec2 SweepPoint(const glm::vec4& r, double t) {
  glm::vec2 lo(r.x, r.y), hi(r.z, r.w);
  // Cuts 12% off each side, leaving the middle 76%: a span of 0 to 100 is swept from 12 to 88.
  glm::vec2 inset = (hi - lo) * 0.12f;
  lo += inset;
  hi -= inset;
  double rows = t * kSweepRows;
  // At t = 1 rows is 6, and the clamp keeps the point at the end of row 5. At t = 0.25 rows is
  // 1.5: row 1, halfway along.
  int row = std::min(kSweepRows - 1, static_cast<int>(rows));
  double along = rows - row;
  // Odd rows run right to left, so the pointer steps down to the next row on the side where it is
  // instead of jumping across. Row 0 is the top one, since y grows upward.
  if (row % 2 == 1) along = 1.0 - along;
  float y = kSweepRows == 1 ? (lo.y + hi.y) * 0.5f
                            : hi.y - (hi.y - lo.y) * static_cast<float>(row) / (kSweepRows - 1);
  float x = lo.x + (hi.x - lo.x) * static_cast<float>(along);
  return {x, y};
}
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Locator locator, PaintOffset offset)
    : _commands(std::move(commands)),
      _locator(std::move(locator)),
      _paintOffset(std::move(offset)) {}

void ScriptPlayer::Emit(const char* what, glm::vec2 at) {
  Trace::Emit(
      "input",
      {{"what", what}, {"x", std::round(at.x * 10) / 10}, {"y", std::round(at.y * 10) / 10}});
}

void ScriptPlayer::Press(InputState& input, glm::vec2 at) {
  _position = at;
  _down = true;
  input.pointerPressed = true;
  input.pointerHeld = true;
  Emit("down", at);
}

void ScriptPlayer::Release(InputState& input) {
  // An "up" with nothing held neither sets the release flag nor writes a trace event.
  if (!_down) return;
  _down = false;
  input.pointerReleased = true;
  input.pointerHeld = false;
  Emit("up", _position);
}

float ScriptPlayer::PaintLift() const {
  return _paintOffset ? _paintOffset() : 0.0f;
}

// Works in a fixed order: a tap's pending release, then a running sweep, then the commands now
// due. The one-frame flags are cleared first, while the held state carries over from _down.
bool ScriptPlayer::Apply(double now, InputState& input) {
  input.pointerPressed = false;
  input.pointerReleased = false;
  input.keysPressed.clear();
  input.pointerHeld = _down;
  if (_releasePending) {
    _releasePending = false;
    Release(input);
    input.pointer = _position;
    return true;  // the next command waits a frame so a tap is never lost
  }
  if (_painting) {
    // The floor keeps the divisor above zero even when the sweep is too short to change the sum
    // with the start time.
    double t = (now - _paintStart) / std::max(1e-6, _paintEnd - _paintStart);
    auto rect = _locator ? _locator(_paintName) : std::nullopt;
    if (t >= 1.0 || !rect) {  // done, or the target is gone (its stage ended)
      _painting = false;
      Release(input);
    } else {
      _paintRect = *rect;
      // Painting lands above the pointer by the lift, so the pointer goes lower: for a row at y =
      // 500 and a lift of 40 it is held at 460.
      _position = SweepPoint(_paintRect, t) - glm::vec2(0.0f, PaintLift());
      input.pointerHeld = true;
    }
    input.pointer = _position;
    // When the sweep has just ended, control goes on to the commands due in this same frame.
    if (_painting) return true;
  }
  // Several due commands can run in one frame, such as a key and a move, until one starts a tap or
  // a sweep.
  while (_next < _commands.size() && _commands[_next].time <= now + kEpsilon) {
    const ScriptCommand& c = _commands[_next];
    auto where = [&](const std::string& name) -> std::optional<glm::vec4> {
      auto r = _locator ? _locator(name) : std::nullopt;
      if (!r)
        _error =
            "script line " + std::to_string(c.line) + ": no active object named '" + name + "'";
      return r;
    };
    switch (c.op) {
      case ScriptOp::Tap:
        Press(input, {c.x, c.y});
        _releasePending = true;
        break;
      case ScriptOp::Down:
        Press(input, {c.x, c.y});
        break;
      case ScriptOp::Move:
        _position = {c.x, c.y};
        Emit("move", _position);
        break;
      case ScriptOp::Up:
        Release(input);
        break;
      case ScriptOp::Key:
        input.keysPressed.push_back(c.key);
        Trace::Emit("input", {{"what", "key"}, {"key", std::string(1, static_cast<char>(c.key))}});
        break;
      case ScriptOp::TapObject: {
        auto r = where(c.name);
        // _next stays on the failed command, so finished() remains false.
        if (!r) return false;
        Press(input, {((*r).x + (*r).z) * 0.5f, ((*r).y + (*r).w) * 0.5f});
        _releasePending = true;
        break;
      }
      case ScriptOp::PaintObject: {
        auto r = where(c.name);
        // A target missing at the start fails the script; one that vanishes during the sweep
        // merely ends it.
        if (!r) return false;
        _painting = true;
        _paintName = c.name;
        _paintRect = *r;
        // Counted from this frame and not from the command's own time, so a command that had to
        // wait still sweeps for its full length.
        _paintStart = now;
        _paintEnd = now + c.seconds;
        Press(input, SweepPoint(_paintRect, 0) - glm::vec2(0.0f, PaintLift()));
        break;
      }
      case ScriptOp::Quit:
        // Steps past the quit, so finished() is true when it was the last command.
        ++_next;
        input.pointer = _position;
        return false;
    }
    ++_next;
    if (_releasePending || _painting) break;  // one press per frame
  }
  input.pointer = _position;
  return true;
}

}  // namespace gs
