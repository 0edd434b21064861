// DefaultSceneLoader: loads a scene by name through the scene service, in single mode, held
// back until Activate. Progress maps the service's 0..0.9 to 0..1 (the service reports 0.9 for a
// fully built scene whose activation is held back), so Loaded means Progress >= 1.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/scenes/async_scene_loader_interface.h"
#include "platform/core/scene_manager.h"

namespace quorvel {

// A scene that cannot be found: "Can't load scene: <name>".
class MissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DefaultSceneLoader final : public IAsyncSceneLoader {
 public:
  // Starts the load; throws MissingObjectError when the scene service knows no such scene.
  explicit DefaultSceneLoader(const std::string& sceneName);

  bool IsValid() const override { return _isValid; }
  float Progress() const override;
  bool Loaded() const override;
  bool Activated() const override { return _activated; }
  void Activate() override;
  std::string Error() const override;

 private:
  bool _isValid = false;
  bool _activated = false;
  std::shared_ptr<gs::AsyncOperation> _operation;
};

}  // namespace quorvel
