// Everything a designer would author: registers the scenes and names the first one.
#pragma once

#include <string>

namespace content {

// Registers every scene builder of the game (call once per process).
void RegisterContent();
// The scene a normal run starts with.
std::string FirstSceneName();

}  // namespace content
