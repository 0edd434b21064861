// Level loading requests and the loader component made on demand.
#include "framework/scenes/scene_handler.h"

#include "framework/data_helper.h"
#include "framework/scenes/async_scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace quorvel {
namespace {
// Reduces the four request forms to one call on a loader component, filling in the stored level
// number, or an activator that needs no release, where the caller gave none. The state here
// outlives a single loader: listeners subscribe to the event kept here and each new loader's own
// event is forwarded into it, so replacing the loader does not cost them their subscription.
struct RunState {
  std::shared_ptr<ProgressReporter<int>> loadingProgress =
      std::make_shared<ProgressReporter<int>>();
  gs::Event<const SceneData&> levelLoadedAndActivated;
  // The loader lives on an engine object; the weak pointer tells whether it still does.
  std::weak_ptr<gs::Object> loaderObject;
  AsyncSceneLoader* loader = nullptr;
  gs::Engine* loaderEngine = nullptr;
};
RunState& State() {
  static RunState state;
  return state;
}

// The one forwarder, reused for every loader component.
void Forward(const SceneData& sceneData) {
  auto& event = State().levelLoadedAndActivated;
  if (event.HasListeners()) event.Raise(sceneData);
}
}  // namespace

AsyncSceneLoader& SceneHandler::Loader() {
  RunState& s = State();
  gs::Engine& engine = gs::Engine::Current();
  auto object = s.loaderObject.lock();
  // The cached raw pointer is used only if its object is alive, not marked destroyed, made by the
  // current engine and still carrying this very component. The weak pointer is tested first
  // because the raw one cannot tell that its target is gone.
  if (object && !object->IsDestroyed() && s.loaderEngine == &engine && s.loader &&
      object->GetComponent<AsyncSceneLoader>() == s.loader)
    return *s.loader;
  gs::Object& created = engine.CreateObject("Scene Loader");
  engine.DontDestroyOnLoad(created);
  AsyncSceneLoader& loader = created.AddComponent<AsyncSceneLoader>();
  loader.LevelLoadedAndActivated.Subscribe(Forward);
  s.loaderObject = created.Weak();
  s.loader = &loader;
  s.loaderEngine = &engine;
  return loader;
}

void SceneHandler::LoadLevel(bool withLoadingScreen) {
  LoadLevel(DataHelper::Data().level, withLoadingScreen);
}

void SceneHandler::LoadLevel(int level, bool withLoadingScreen) {
  LoadLevel(level, std::make_shared<SceneActivator>(true), withLoadingScreen);
}

void SceneHandler::LoadLevel(std::shared_ptr<SceneActivator> activator, bool withLoadingScreen) {
  LoadLevel(DataHelper::Data().level, std::move(activator), withLoadingScreen);
}

void SceneHandler::LoadLevel(int level, std::shared_ptr<SceneActivator> activator,
                             bool withLoadingScreen) {
  Loader().LoadLevel(level, std::move(activator), withLoadingScreen, State().loadingProgress);
}

ProgressReporter<int>& SceneHandler::LoadingProgress() {
  return *State().loadingProgress;
}

gs::Event<const SceneData&>& SceneHandler::LevelLoadedAndActivated() {
  return State().levelLoadedAndActivated;
}

// Dropping the cached loader along with the rest means the next request makes a new one, even if
// the old object still lives in the engine.
void SceneHandler::ResetRunState() {
  State() = RunState{};
}

}  // namespace quorvel
