// The browser backend: the page's canvas with a WebGL2 context, the browser's touch, mouse, key,
// resize and visibility events as the engine's input, and the one frame loop run once per
// animation frame.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/loop/frame_loop.h"

namespace gs {

class Engine;

// Points the resource, data and font folders at the page's file system: the bundled /resources
// and /fonts, and /data, which lives in the browser's storage (see browser_storage.h).
void UseBrowserFolders();

// The backend of the page's canvas "#canvas": WebGL2, the browser's events, the canvas at the
// device pixel ratio. When GS_FRAME_STATS_EVERY=N is set, the frame times of the last N frames go
// to the console every N frames.
std::unique_ptr<Backend> MakeBrowserBackend();

// Hands the run to the browser and returns at once: from then on each animation frame ticks the
// frame loop (LOOP as for any backend) while the tab is visible; while it is hidden the frames
// stop and the game's clock stands still. BACKEND (started, from MakeBrowserBackend), ENGINE and
// LOOP's callbacks are kept until the run is over, which for a page is its whole life.
void RunInBrowser(std::unique_ptr<Backend> backend, std::unique_ptr<Engine> engine,
                  FrameLoopOptions loop);

// Whether the animation frames are running the game (RunInBrowser, until the run is over).
bool BrowserFramesRunning();

}  // namespace gs
