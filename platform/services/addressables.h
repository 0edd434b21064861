// The addressable-content service: loads a scene by key. The keys come from the catalogue asset
// "AddressableCatalog" in the resource folder ({"scenes": {"<key>": "<scene name>", ...}}); the
// scene itself is loaded through the engine's scene service (SceneManager::LoadSceneAsync) in
// single mode, so it replaces the open scenes when it is activated.
//
// A handle's PercentComplete runs from 0 to 1 while the scene builds; with activateOnLoad off it
// reaches 1 and IsDone turns true once the scene is built and held back, and Result().Activate()
// lets it replace the open scenes on a later frame. With activateOnLoad on, IsDone turns true when
// the scene has been activated. A key missing from the catalogue, an unregistered scene or a
// builder that fails gives a handle that is done, with the problem in OperationException().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/scene_manager.h"

namespace gs {

enum class LoadSceneMode { Single, Additive };
enum class AsyncOperationStatus { None, Succeeded, Failed };

// The loaded scene of a handle; Activate lets a held-back scene replace the open ones.
class SceneInstance {
 public:
  SceneInstance() = default;
  explicit SceneInstance(std::shared_ptr<AsyncOperation> operation)
      : _operation(std::move(operation)) {}
  const std::string& sceneName() const;
  bool IsValid() const { return static_cast<bool>(_operation); }
  void Activate() const;

 private:
  std::shared_ptr<AsyncOperation> _operation;
};

class SceneLoadHandle {
 public:
  SceneLoadHandle() = default;
  bool IsValid() const { return static_cast<bool>(_state); }
  const std::string& key() const;
  float PercentComplete() const;
  bool IsDone() const;
  AsyncOperationStatus Status() const;
  // The error of a failed load; empty while all is well.
  std::string OperationException() const;
  SceneInstance Result() const;
  int priority() const;

 private:
  friend class Addressables;
  struct State {
    std::string key;
    std::string error;  // an error known when the load was asked for
    std::shared_ptr<AsyncOperation> operation;
    bool activateOnLoad = true;
    int priority = 0;
  };
  std::shared_ptr<State> _state;
};

class Addressables {
 public:
  // PRIORITY orders loads on platforms that run several at once; the engine loads one at a time.
  static SceneLoadHandle LoadSceneAsync(std::string_view key,
                                        LoadSceneMode mode = LoadSceneMode::Single,
                                        bool activateOnLoad = true, int priority = 100);
  // The scene name the catalogue gives KEY, or nothing.
  static std::optional<std::string> SceneNameOf(std::string_view key);
  // Reads the catalogue again on next use (tests; a changed resource folder).
  static void ReloadCatalog();
};

}  // namespace gs
