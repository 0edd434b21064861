// Addressable scene loads: the key-to-scene catalogue and handles over the scene service.
#include "platform/services/addressables.h"

#include <algorithm>
#include <map>

#include "platform/core/engine.h"
#include "platform/services/resources.h"

namespace gs {
namespace {
// Turns a key into a scene name through a lazily read, cached catalogue and starts the load with
// the scene service. What goes wrong while asking is stored as text in the handle's shared state,
// and a later failure is read from the operation itself. The handle's queries combine the two on
// every call, so they follow the load without being updated. Either an error is stored or an
// operation exists once LoadSceneAsync returns, and the queries rely on that.
constexpr std::string_view kCatalogAsset = "AddressableCatalog";

struct Catalog {
  bool loaded = false;
  std::string loadedFrom;
  std::string error;
  // The transparent comparison lets find take a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> scenes;
};

Catalog& CatalogStore() {
  static Catalog catalog;
  return catalog;
}

Catalog& TheCatalog() {
  Catalog& catalog = CatalogStore();
  std::string path = Resources::PathOf(kCatalogAsset);
  // A changed resource path makes the cache stale just as ReloadCatalog does.
  if (catalog.loaded && catalog.loadedFrom == path) return catalog;
  catalog = Catalog{};
  // Set before reading, so a failed read is cached as well and is not tried again on each call.
  catalog.loaded = true;
  catalog.loadedFrom = path;
  try {
    auto j = Resources::LoadJson(kCatalogAsset);
    const auto& scenes = j.at("scenes");
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
      catalog.scenes[it.key()] = it.value().get<std::string>();
  } catch (const std::exception& e) {
    catalog.error = std::string("the addressable catalogue cannot be read: ") + e.what();
  }
  return catalog;
}
}  // namespace

const std::string& SceneInstance::sceneName() const {
  static const std::string kNone;
  return _operation ? _operation->sceneName : kNone;
}

// Const because only the shared operation changes, which the handle and other copies of the
// instance see too.
void SceneInstance::Activate() const {
  if (_operation) _operation->allowSceneActivation = true;
}

const std::string& SceneLoadHandle::key() const {
  static const std::string kNone;
  return _state ? _state->key : kNone;
}

float SceneLoadHandle::PercentComplete() const {
  // A load refused when it was asked for has no operation and counts as complete, in line with
  // IsDone.
  if (!_state || !_state->operation) return _state && !_state->error.empty() ? 1.0f : 0.0f;
  const auto& op = *_state->operation;
  if (op.isDone) return 1.0f;
  // Progress of 0.9 means built but not yet activated, so it is scaled to the full range: 0.45
  // gives 0.5.
  return std::clamp(op.progress / 0.9f, 0.0f, 1.0f);
}

bool SceneLoadHandle::IsDone() const {
  if (!_state) return false;
  if (!OperationException().empty()) return true;
  // The operation cannot be null here, since a state without one carries an error and has returned
  // above.
  const auto& op = *_state->operation;
  if (_state->activateOnLoad) return op.isDone;
  return op.isDone || op.progress >= 0.9f;
}

AsyncOperationStatus SceneLoadHandle::Status() const {
  if (!_state) return AsyncOperationStatus::None;
  if (!OperationException().empty()) return AsyncOperationStatus::Failed;
  // None covers a load still under way as well as an empty handle.
  return IsDone() ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::None;
}

std::string SceneLoadHandle::OperationException() const {
  if (!_state) return {};
  if (!_state->error.empty()) return _state->error;
  if (_state->operation && !_state->operation->error.empty())
    return "scene '" + _state->operation->sceneName +
           "' failed to load: " + _state->operation->error;
  return {};
}

SceneInstance SceneLoadHandle::Result() const {
  // With activateOnLoad off this passes at progress 0.9, which is when the caller needs the
  // instance to call Activate.
  if (!_state || !OperationException().empty() || !IsDone()) return SceneInstance{};
  return SceneInstance(_state->operation);
}

int SceneLoadHandle::priority() const {
  return _state ? _state->priority : 0;
}

SceneLoadHandle Addressables::LoadSceneAsync(std::string_view key, LoadSceneMode mode,
                                             bool activateOnLoad, int priority) {
  SceneLoadHandle handle;
  handle._state = std::make_shared<SceneLoadHandle::State>();
  auto& state = *handle._state;
  state.key = std::string(key);
  state.activateOnLoad = activateOnLoad;
  state.priority = priority;
  if (mode != LoadSceneMode::Single) {
    state.error = "additive scene loads are not supported";
    return handle;
  }
  Catalog& catalog = TheCatalog();
  if (!catalog.error.empty()) {
    state.error = catalog.error;
    return handle;
  }
  auto it = catalog.scenes.find(key);
  if (it == catalog.scenes.end()) {
    state.error = "Invalid key: no addressable scene has the key '" + std::string(key) + "'";
    return handle;
  }
  state.operation = Engine::Current().scenes().LoadSceneAsync(it->second);
  if (!state.operation) {
    state.error = "the addressable scene '" + std::string(key) + "' names the scene '" +
                  it->second + "', which is not registered";
    return handle;
  }
  // Set before the handle is returned, so the caller gets a load that is already held back if it
  // asked for that.
  state.operation->allowSceneActivation = activateOnLoad;
  return handle;
}

std::optional<std::string> Addressables::SceneNameOf(std::string_view key) {
  Catalog& catalog = TheCatalog();
  auto it = catalog.scenes.find(key);
  if (it == catalog.scenes.end()) return std::nullopt;
  return it->second;
}

void Addressables::ReloadCatalog() {
  // Only drops the flag; the next TheCatalog call does the reading.
  CatalogStore().loaded = false;
}

}  // namespace gs
