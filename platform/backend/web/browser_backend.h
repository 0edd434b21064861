// The browser backend: the page's canvas with a WebGL2 context, the browser's touch, mouse, key,
// resize and visibility events as the engine's input, and the one frame loop run once per
// animation frame.
#pragma once

#include <memory>
#include <string>

#include "platform/loop/frame_loop.h"

namespace gs {

class Engine;

// Points the resource, data and font folders at the page's file system: the bundled /resources
// and /fonts, and /data, which lives in the browser's storage (see browser_storage.h).
void UseBrowserFolders();

// Starts ENGINE in the canvas "#canvas" and returns at once: from then on each of the browser's
// animation frames ticks the frame loop (LOOP as for any backend) while the tab is visible; while
// it is hidden the frames stop and the game's clock stands still. ENGINE and LOOP's callbacks are
// kept for the page's life. When GS_FRAME_STATS_EVERY=N is set, the frame times of the last N
// frames go to the console every N frames. False, with the reason in ERROR, when there is no
// WebGL2 or the shaders do not build.
bool StartInBrowser(std::unique_ptr<Engine> engine, FrameLoopOptions loop, std::string* error);

// Whether StartInBrowser has handed the game to the animation frames.
bool BrowserFramesRunning();

}  // namespace gs
