// The splash scene's two calls.
#include "framework/scenes/splash_timeline.h"

#include "framework/scenes/scene_handler.h"
#include "platform/core/log.h"

namespace quorvel {

// Splits a level load into a start and a release that share one activator. The load gets it
// unreleased, and the member keeps a reference so that the later call releases that same load.
void SplashTimeline::LoadLevel() {
  _activator = std::make_shared<SceneActivator>(false);
  SceneHandler::LoadLevel(_activator, false);
}

void SplashTimeline::ActivateLevel() {
  if (!_activator) {
    gs::Log::Warning(
        "SplashTimeline.ActivateLevel was called before LoadLevel; nothing to release");
    return;
  }
  _activator->Activate();
}

bool SplashTimeline::CallMethod(std::string_view name) {
  if (name == "LoadLevel") {
    LoadLevel();
    return true;
  }
  if (name == "ActivateLevel") {
    ActivateLevel();
    return true;
  }
  // Other names are left to the base class, whose answer is returned.
  return Behaviour::CallMethod(name);
}

}  // namespace quorvel
