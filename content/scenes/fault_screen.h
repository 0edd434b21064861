// What a window shows once the game has met a fault it cannot play on from (a level that cannot
// be built, a broken data asset, a data folder that cannot hold the player's files): an engine of
// its own, apart from the stopped game, holding one panel that tells the player what went wrong,
// in the words of the fault (the file and the field), and that closing the window quits.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace content {

inline constexpr const char* kFaultSceneName = "Fault";

// A new engine (it becomes the current one while it lives) with the fault panel loaded. The
// message is shown as written, without markup, cut short with "…" when it would not fit.
std::unique_ptr<gs::Engine> MakeFaultScreen(const std::string& message, gs::EngineConfig config);

}  // namespace content
