// The desktop backend: an SDL2 window with a GL 3.3 core context, its events as the engine's
// input, and the real-time loop (frame, render, screenshots, swap, frame-rate cap).
#pragma once

#include <functional>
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
};

// Opens the "Glam Stream" window and runs ENGINE until the window closes, BEFOREFRAME returns
// false or maxSeconds of game time have passed. BEFOREFRAME sees (and may change) each frame's
// input before the engine runs it. Returns 0 on a normal end; non-zero, after one line on stderr,
// when no window or GL context can be made or the shaders do not build. The 3D pass is drawn
// with 4x multisampling on a GPU and without on a software rasteriser; GS_MSAA=N overrides.
int RunDesktop(Engine& engine, const DesktopOptions& options,
               const std::function<bool(InputState& input)>& beforeFrame);

}  // namespace gs
