// AddressablesSceneLoader: loads a scene by key through the addressable-content service, in
// single mode, with activation on load off and priority 100. Progress is the handle's percent
// complete; Loaded means the handle is done.
#pragma once

#include <string>

#include "framework/scenes/async_scene_loader_interface.h"
#include "platform/services/addressables.h"

namespace quorvel {

class AddressablesSceneLoader final : public IAsyncSceneLoader {
 public:
  // Starts the load; throws std::runtime_error with the handle's exception text when the load
  // reports one (a key missing from the catalogue, for one).
  explicit AddressablesSceneLoader(const std::string& key);

  bool IsValid() const override { return _isValid; }
  float Progress() const override { return _handle.PercentComplete(); }
  bool Loaded() const override { return _isValid && _handle.IsDone(); }
  bool Activated() const override { return _activated; }
  void Activate() override;
  std::string Error() const override { return _handle.OperationException(); }

 private:
  bool _isValid = false;
  bool _activated = false;
  gs::SceneLoadHandle _handle;
};

}  // namespace quorvel
