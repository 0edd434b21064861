// The framework's start-up: one call registers its hooks with the platform's three phases.
//   phase 1 (before anything):       Game.Init — loads Player.json, applies the frame rate;
//   phase 2 (before the first scene): ReviewPromptHandler.Init;
//   phase 3 (after the first scene):  SceneHelper.Init, then HapticManager.Init.
// The app registers, runs phases 1 and 2, loads the first scene (the splash), then runs phase 3.
#pragma once

namespace quorvel {

void RegisterFrameworkStartup();

// Forgets the state of every static facade of the framework (Game, SceneHandler, SceneHelper,
// ReviewPromptHandler, the cached data assets, the SDK and haptics flags), so a test starts from
// a clean slate. The engine's objects are the engine's.
void ResetFrameworkState();

}  // namespace quorvel
