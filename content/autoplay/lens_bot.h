// The autoplay bot's part for the lens stage: it plays that stage through the real input path.
// While the tray listens it reads the lens the order card names and taps that lens on the tray
// (lens names are also colour and can names, so it looks among the tray's own lenses); once the
// lenses wait beside the face it drags each one, finger down on the lens, in small steps onto an
// eye that has no lens yet, and lifts; a drag that did not put the lens in is simply tried again.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/input.h"

namespace gs {
class Object;
}

namespace content {

class AutoplayBot;

class LensBot {
 public:
  // Fills INPUT through BOT's hands when a lens stage wants input this frame; true if it took
  // the frame.
  bool Apply(AutoplayBot& bot, gs::InputState& input, double now);

 private:
  // One drag of a waiting lens onto an eye: pressed at FROM, moved to TO over kDragSteps frames,
  // held there a frame, then lifted.
  struct Drag {
    std::weak_ptr<gs::Object> lens;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    int frame = -1;  // -1: no drag under way
  };
  bool Choose(AutoplayBot& bot, gs::InputState& input, double now);
  bool Place(AutoplayBot& bot, gs::InputState& input, double now);
  void StepDrag(AutoplayBot& bot, gs::InputState& input, double now);

  Drag _drag;
  int _misses = 0;  // drags in a row that left the lens out
};

}  // namespace content
