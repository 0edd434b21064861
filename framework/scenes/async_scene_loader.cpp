// The level load routine.
#include "framework/scenes/async_scene_loader.h"

#include <exception>
#include <string>

#include "framework/scenes/scene_helper.h"
#include "framework/scenes/scene_loader_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace quorvel {
namespace {
// A loader that has failed after it started ends the routine like an error thrown in it.
void ThrowIfFailed(const IAsyncSceneLoader& loader) {
  if (std::string error = loader.Error(); !error.empty()) throw std::runtime_error(error);
}
}  // namespace

void AsyncSceneLoader::Awake() {
  gameObject().engine().DontDestroyOnLoad(gameObject());
}

bool AsyncSceneLoader::IsLoading() const {
  // A routine stopped from outside (its component disabled) no longer holds the loader.
  return _levelLoadRoutine != 0 && IsRoutineRunning(_levelLoadRoutine);
}

void AsyncSceneLoader::LoadLevel(int level, std::shared_ptr<SceneActivator> activator,
                                 bool withLoadingScreen,
                                 std::shared_ptr<const ProgressReporter<int>> progress) {
  if (IsLoading()) return;
  // The first step runs here; a routine that ends in it (a failure) gives no id.
  _levelLoadRoutine =
      StartRoutine(LevelLoad(level, std::move(activator), withLoadingScreen, std::move(progress)));
}

gs::Routine AsyncSceneLoader::LevelLoad(int level, std::shared_ptr<SceneActivator> activator,
                                        bool withLoadingScreen,
                                        std::shared_ptr<const ProgressReporter<int>> progress) {
  try {
    if (withLoadingScreen) {
      auto loadingScreen = ExtensionMethods::GetSceneLoader(&SceneHelper::GetLoadingScreen());
      while (!loadingScreen->Loaded()) {
        co_await gs::NextFrame{};
        ThrowIfFailed(*loadingScreen);
      }
      loadingScreen->Activate();
    }

    const SceneData scene = SceneHelper::GetSceneDataAt(level);
    auto levelLoader = ExtensionMethods::GetSceneLoader(&scene);

    co_await gs::NextFrame{};
    while (true) {
      ThrowIfFailed(*levelLoader);
      if (progress) progress->Report(static_cast<int>(levelLoader->Progress() * 100.0f));
      if (levelLoader->Loaded()) break;
      co_await gs::NextFrame{};
    }

    if (activator && !activator->Activated()) {
      // A named wait: GCC 12 destroys a temporary holding captures in a co_await operand twice.
      const SceneActivator* release = activator.get();
      gs::WaitUntil released{[release] { return release->Activated(); }};
      co_await std::move(released);
    }
    levelLoader->Activate();
    if (LevelLoadedAndActivated.HasListeners()) LevelLoadedAndActivated.Raise(scene);
  } catch (const std::exception& e) {
    // The level cannot be played: the run stops here rather than idle on the scene before it.
    gameObject().engine().Fail(std::string("Level load failed: ") + e.what());
  }
  _levelLoadRoutine = 0;
}

}  // namespace quorvel
