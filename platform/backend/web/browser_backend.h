// The browser backend: the page's canvas with a WebGL2 context, the browser's touch, mouse, key,
// resize and visibility events as the engine's input, and one frame per animation frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/input.h"

namespace gs {

class Engine;

struct BrowserOptions {
  // Makes what the canvas shows once the engine has a fault (Engine::Fail): an engine of its own
  // with the message for the player. Unset: the frames stop at the fault.
  std::function<std::unique_ptr<Engine>(const std::string& message)> faultScreen;
  // Every this many frames, the frame times so far go to the console (0: never).
  int statsEvery = 0;
};

// Points the resource, data and font folders at the page's file system: the bundled /resources
// and /fonts, and /data, which lives in the browser's storage (see browser_storage.h).
void UseBrowserFolders();

// Starts ENGINE in the canvas "#canvas" and returns at once: from then on the browser's animation
// frames run it, one frame each, while the tab is visible (the clock stands still while it is
// hidden). BEFOREFRAME sees each frame's input before the engine runs it (it gets the game time
// the frame will run at). ENGINE and BEFOREFRAME are kept for the page's life. False, with the
// reason in ERROR, when there is no WebGL2 or the shaders do not build.
bool StartInBrowser(std::unique_ptr<Engine> engine, BrowserOptions options,
                    std::function<bool(InputState& input, double now)> beforeFrame,
                    std::string* error);

// Whether StartInBrowser has handed the game to the animation frames.
bool BrowserFramesRunning();

}  // namespace gs
