// The autoplay bot: plays every kind of stage through the real input path only. Each frame it
// looks at what the show displays (the tap-to-start control, the order text, the paint target,
// the end panel's buttons) and fills the frame's pointer input the way a player would: it taps
// the tap-to-start control, taps the colours the order text asks for (found on screen by name),
// holds and sweeps the finger over the paint target's projected area until the coverage meter is
// satisfied, then lifts it; the lens and spray parts (lens_bot.h, spray_bot.h) tap the ordered
// lens or can and drag the lenses onto the eyes or sweep the can over the hair. On a won show it
// collects the coins (once or doubled), waits for them to land and taps Next (or Try again). It
// writes {"event":"bot",...} trace lines for what it decides.
//
//   content::AutoplayBot bot(engine);
//   RunHeadless(engine, options, [&](gs::InputState& in, double now) { return bot.Apply(in, now);
//   });
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/autoplay/lens_bot.h"
#include "content/autoplay/spray_bot.h"
#include "platform/core/input.h"

namespace gs {
class Engine;
class Object;
}  // namespace gs

namespace glam {
class PercentageCalculator;
}

namespace content {

class AutoplayBot {
 public:
  explicit AutoplayBot(gs::Engine& engine);

  // Fills INPUT for the frame that runs at game time NOW. Always returns true: the bot never
  // ends a run by itself.
  bool Apply(gs::InputState& input, double now);

  // What the bot has done so far (for tests and reports).
  int taps() const { return _taps; }
  int strokes() const { return _strokes; }

  // ---- the hands, for the parts that play one kind of stage
  // A press at AT this frame and a release the next.
  void Tap(gs::InputState& input, glm::vec2 at, const std::string& what);
  // Taps the centre of the named object on screen; false if it is not on screen.
  bool TapObject(gs::InputState& input, const std::string& name);
  // Holds the finger at AT (pressing it this frame if it was up).
  void HoldAt(gs::InputState& input, glm::vec2 at);
  // Lifts the finger this frame if it is down.
  void Lift(gs::InputState& input);
  bool FingerDown() const { return _down; }
  // Takes no decision before game time T.
  void WaitUntil(double t) { _waitUntil = t; }
  // The named object's screen rectangle (min x, min y, max x, max y), if it is on screen.
  std::optional<glm::vec4> Locate(const std::string& name) const;

 private:
  enum class Mode { Idle, Painting, Waiting };
  void Paint(gs::InputState& input, double now);
  void StopPainting(gs::InputState& input);

  gs::Engine& _engine;
  bool _down = false;
  bool _releaseNext = false;
  glm::vec2 _position{0.0f};
  double _waitUntil = 0;
  int _taps = 0;
  int _strokes = 0;
  // Picking: the colours still to tap, read from the order text when it appears.
  std::string _orderSeen;
  std::vector<std::string> _toPick;
  int _stageSeen = -1;
  // Painting.
  Mode _mode = Mode::Idle;
  std::string _target;
  double _paintStart = 0;
  int _pass = 0;
  float _touchOffset = 0;
  std::weak_ptr<gs::Object> _dot;  // the paint target being painted
  // The end panel's collect buttons (collectButton, doubleCollectButton), held once found: the
  // panel is looked at every frame until the coins are collected.
  std::weak_ptr<gs::Object> _collect[2];
  glam::PercentageCalculator* _meter = nullptr;
  // The lens and spray stages.
  LensBot _lens;
  SprayBot _spray;
};

}  // namespace content
