// What the one frame loop needs from the machine it runs on: a window or none, the pointer and
// keys, a clock, a way to show a frame and read it back, and pacing. Each backend (a desktop
// window, a fixed-step headless run, an offscreen renderer, a browser page) implements it in a
// folder of its own under platform/backend/; FrameLoop drives whichever app/ picked.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace gs {

class Engine;

// What happened to the app since the last poll, beside the pointer and the keys.
struct BackendEvents {
  bool quit = false;     // the player closed the window or the system is ending the app
  bool hidden = false;   // the app went out of sight (minimised, backgrounded, tab hidden)
  bool shown = false;    // it came back; when both happened in one poll, the later one is set
  bool resized = false;  // the drawable size changed
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window, the GL context and the renderer, whichever this backend has. False with a
  // one-line ERROR (what could not be made and why) when it cannot run.
  virtual bool Start(std::string* error) = 0;
  // Starts a frame: INPUT becomes this frame's pointer and keys (the backend clears what only
  // lasts a frame), EVENTS gets what else happened. Called once per frame, before Now().
  virtual void PollInput(InputState& input, BackendEvents& events) = 0;
  // Seconds on this backend's clock: real and monotonic on a window (read at the call); on a
  // headless run simulated with a fixed step, the time of the frame last polled.
  virtual double Now() = 0;
  // The size of what a frame is drawn into, in pixels (the engine's screen follows it).
  virtual glm::ivec2 DrawableSize() = 0;
  // Shows the frame SHOWN has just run (draws and swaps; nothing when there is no renderer).
  virtual void Present(Engine& shown) = 0;
  // The frame last presented, RGBA8, rows bottom to top, and its SIZE. False when this backend
  // has no renderer or the frame cannot be read back.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
  // Waits until the clock reaches DUE (or an event arrives). A window paces its frames here; a
  // headless run and a browser, whose frames come when they come, return at once.
  virtual void WaitForNextFrame(double due) { (void)due; }
  // Lets go of everything Start made. Safe to call more than once.
  virtual void Shutdown() = 0;
};

}  // namespace gs
