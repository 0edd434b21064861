// Loading a scene by name through the scene service.
#include "framework/scenes/default_scene_loader.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace quorvel {

// Starts a by-name load in the constructor and follows it through one shared operation. Its
// progress field feeds Progress, which decides Loaded and whether Activate may act; clearing
// allowSceneActivation right after the start is what holds the scene back.
DefaultSceneLoader::DefaultSceneLoader(const std::string& sceneName) {
  _isValid = true;
  _operation = gs::Engine::Current().scenes().LoadSceneAsync(sceneName);
  if (!_operation) {
    _isValid = false;
    throw MissingObjectError("Can't load scene: " + sceneName);
  }
  _operation->allowSceneActivation = false;
}

float DefaultSceneLoader::Progress() const {
  if (!_operation) return 0.0f;
  // An operation progress of 0.45 gives 0.5, and the clamp keeps values beyond 0.9 at 1.
  return std::clamp(_operation->progress / 0.9f, 0.0f, 1.0f);
}

bool DefaultSceneLoader::Loaded() const {
  return _isValid && Progress() >= 1.0f;
}

void DefaultSceneLoader::Activate() {
  if (!_isValid || Progress() < 1.0f || _activated) return;
  _operation->allowSceneActivation = true;
  _activated = true;
}

std::string DefaultSceneLoader::Error() const {
  if (!_operation || _operation->error.empty()) return {};
  return "scene '" + _operation->sceneName + "' failed to load: " + _operation->error;
}

}  // namespace quorvel
