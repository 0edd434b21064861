// Stand-in scenes registered under the catalogue's names, for the framework tests: the splash
// scene (publisher SDK handler and a splash timeline driven at set times), the loading-screen
// scene, and level scenes whose stub HUD starts the level on the first tap and ends it on the
// second. Level builders take a few frames and report growing progress.
#pragma once

#include <string>
#include <vector>

#include "framework/level_state.h"

namespace fwtest {

struct StubConfig {
  double loadLevelAt = 0.2;      // splash timeline: LoadLevel at this game time after its start
  double activateLevelAt = 1.0;  // and ActivateLevel at this one
  quorvel::GameResult endResult = quorvel::GameResult::Win;
  bool loadNextAfterEnd = false;  // the stub HUD asks for the next level right after the end
};

StubConfig& Config();
// The names of the level scenes whose objects have been created and woken, in order.
std::vector<std::string>& WokenLevels();

// Registers "Splash", "Loading", "Tutorial1", "Tutorial2", "Level1" to "Level4", plus "Thirds"
// (reports 0.333 after its first step) and "Broken" (its builder fails in its second step).
void RegisterStubScenes();
void ResetStubScenes();

}  // namespace fwtest
