// Turns a parsed script into per-frame input. A tap presses on its frame and releases on the
// next; paint-object holds the pointer and sweeps it over the object's screen rectangle in rows,
// finding the object again every frame (a following camera moves it on screen).
// Object names are resolved through a locator the app supplies (3D objects project through the
// main camera, interface elements use their screen rectangle).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/headless/script.h"
#include "platform/core/input.h"

namespace gs {

class ScriptPlayer {
 public:
  // Screen rectangle (x0, y0, x1, y1) of the active object called NAME, or nothing.
  using Locator = std::function<std::optional<glm::vec4>(const std::string& name)>;

  // How far above the pointer painting lands (pixels, upward); paint-object aims that much lower.
  using PaintOffset = std::function<float()>;

  ScriptPlayer(std::vector<ScriptCommand> commands, Locator locator, PaintOffset offset = nullptr);

  // Fills INPUT for the frame that runs at game time NOW. Returns false when the script asks to
  // quit or fails (error() tells why, naming the line).
  bool Apply(double now, InputState& input);
  const std::string& error() const { return _error; }
  bool finished() const { return _next >= _commands.size() && !_painting && !_releasePending; }

 private:
  void Press(InputState& input, glm::vec2 at);
  void Release(InputState& input);
  void Emit(const char* what, glm::vec2 at);
  float PaintLift() const;

  std::vector<ScriptCommand> _commands;
  Locator _locator;
  PaintOffset _paintOffset;
  std::size_t _next = 0;
  bool _down = false;
  bool _releasePending = false;
  glm::vec2 _position{0.0f};
  std::string _error;
  // paint-object sweep
  bool _painting = false;
  std::string _paintName;  // re-located every frame: cameras may follow the brush
  glm::vec4 _paintRect{0.0f};
  double _paintStart = 0, _paintEnd = 0;
};

}  // namespace gs
