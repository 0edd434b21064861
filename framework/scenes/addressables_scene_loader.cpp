// Loading a scene by key through the addressable-content service.
#include "framework/scenes/addressables_scene_loader.h"

#include <stdexcept>

namespace quorvel {

// Starts a keyed scene load in the constructor and holds the finished scene back until Activate is
// called.
AddressablesSceneLoader::AddressablesSceneLoader(const std::string& key) {
  _isValid = true;
  _handle = gs::Addressables::LoadSceneAsync(key, gs::LoadSceneMode::Single,
                                             /*activateOnLoad=*/false, /*priority=*/100);
  if (std::string exception = _handle.OperationException(); !exception.empty()) {
    _isValid = false;
    throw std::runtime_error(exception);
  }
}

void AddressablesSceneLoader::Activate() {
  // A call before the load is done, or a second call, does nothing, so the result is read only
  // from a finished handle.
  if (!Loaded() || _activated) return;
  _handle.Result().Activate();
  _activated = true;
}

}  // namespace quorvel
