// The two framework scenes: the splash (the app's first scene: the logo pops in while its
// timeline starts loading the player's level, then lets it in) and the loading screen (a progress
// bar and label for level loads that ask for it).
#pragma once

namespace content {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
// When the splash timeline calls LoadLevel and ActivateLevel (seconds after the splash opens).
inline constexpr double kSplashLoadAt = 0.1;
inline constexpr double kSplashActivateAt = 0.8;

void RegisterSplashScene();
void RegisterLoadingScene();

}  // namespace content
