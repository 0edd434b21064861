// SceneHandler: the static entry for loading the scene of a level. It finds the scene through
// the catalogue (SceneHelper), loads it in the background on the AsyncSceneLoader component
// (made on the first request on the persistent object "Scene Loader"), optionally shows the
// loading-screen scene meanwhile, holds the new scene back until the activator is activated,
// activates it and raises LevelLoadedAndActivated, on which the level lifecycle enters Loaded.
//
// The four LoadLevel forms (the stored level number is read at the time of the call):
//   LoadLevel(withLoadingScreen)                    the stored level, no release needed
//   LoadLevel(level, withLoadingScreen)             that level, no release needed
//   LoadLevel(activator, withLoadingScreen)         the stored level, held until
//   activator.Activate() LoadLevel(level, activator, withLoadingScreen)
// A request while a load runs is ignored. LoadingProgress receives each progress report
// (0 to 100) of a level load.
#pragma once

#include <memory>

#include "framework/scenes/progress_reporter.h"
#include "framework/scenes/scene_activator.h"
#include "framework/scenes/scene_data.h"
#include "platform/core/event.h"

namespace quorvel {

class AsyncSceneLoader;

class SceneHandler {
 public:
  SceneHandler() = delete;

  static void LoadLevel(bool withLoadingScreen);
  static void LoadLevel(int level, bool withLoadingScreen);
  static void LoadLevel(std::shared_ptr<SceneActivator> activator, bool withLoadingScreen);
  static void LoadLevel(int level, std::shared_ptr<SceneActivator> activator,
                        bool withLoadingScreen);
  // LoadLevel(5) would quietly mean LoadLevel(true): say which form is meant.
  static void LoadLevel(int level) = delete;

  static ProgressReporter<int>& LoadingProgress();
  // Raised once per accepted level load, right after the level scene was asked to activate.
  // Framework-internal: the level lifecycle's data source is its listener.
  static gs::Event<const SceneData&>& LevelLoadedAndActivated();

  // Forgets the run state (tests start from a clean slate). The loader object itself belongs to
  // the engine.
  static void ResetRunState();

 private:
  static AsyncSceneLoader& Loader();
};

}  // namespace quorvel
