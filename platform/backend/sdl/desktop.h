// The desktop backend: an SDL2 window with a GL 3.3 core context, its events as the engine's
// input, and the real-time loop (frame, render, screenshots, swap, frame-rate cap).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input.h"

namespace gs {

class Engine;

struct DesktopOptions {
  int width = 540;  // window size in screen points (portrait 9:16)
  int height = 960;
  std::vector<std::pair<double, std::string>> screenshots;  // (game time, PNG path)
  double maxSeconds = 0;                                    // 0 = until closed
  // Makes what the window shows once the engine has a fault (Engine::Fail): an engine of its own
  // with the message for the player. Unset: the run ends at the fault.
  std::function<std::unique_ptr<Engine>(const std::string& message)> faultScreen;
};

// Opens the "Glam Stream" window and runs ENGINE until the window closes, BEFOREFRAME returns
// false or maxSeconds of game time have passed. BEFOREFRAME sees (and may change) each frame's
// input before the engine runs it. Once ENGINE has a fault, the game stops where it is and the
// window shows the fault screen instead (frames, pictures and maxSeconds go on, counted on from
// the game's time) until it is closed. Returns 0 on a normal end; non-zero, after one line on
// stderr, when no window or GL context can be made or the shaders do not build. The 3D pass is
// drawn with 4x multisampling on a GPU and without on a software rasteriser; GS_MSAA=N overrides.
int RunDesktop(Engine& engine, const DesktopOptions& options,
               const std::function<bool(InputState& input)>& beforeFrame);

}  // namespace gs
