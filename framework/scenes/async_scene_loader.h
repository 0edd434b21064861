// AsyncSceneLoader: the component that runs level loads, on the persistent object
// "Scene Loader" that SceneHandler makes at the first request. One load at a time: a request
// while a load runs is dropped without a message.
//
// The load routine:
//  1. with the loading screen: load the catalogue's loading-screen scene, wait until it is
//     loaded and activate it;
//  2. start loading the level's scene (SceneHelper::GetSceneDataAt) in the background;
//  3. wait one frame; 4. report floor(Progress x 100) to the progress reporter; 5. until the
//     scene is loaded, wait a frame and go back to 4 (so one report per frame, also on the frame
//     it is first loaded);
//  6. wait until the activator is activated; 7. activate the level scene;
//  8. raise LevelLoadedAndActivated(sceneData) (listeners run before the switch to the new scene
//     has happened, which is on the next frame); 9. the next request is accepted.
// A failure inside the routine (no scene for the level, a scene that cannot be loaded, a builder
// that fails, a bad settings asset) is an error in the log; the routine ends without the event
// and the next request is accepted.
#pragma once

#include <memory>

#include "framework/scenes/progress_reporter.h"
#include "framework/scenes/scene_activator.h"
#include "framework/scenes/scene_data.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace quorvel {

class AsyncSceneLoader : public gs::Behaviour<AsyncSceneLoader> {
 public:
  gs::Event<const SceneData&> LevelLoadedAndActivated;

  AsyncSceneLoader() = default;
  // A copy is a new idle loader with no listeners.
  AsyncSceneLoader(const AsyncSceneLoader& other) : Behaviour(other) {}

  void LoadLevel(int level, std::shared_ptr<SceneActivator> activator, bool withLoadingScreen,
                 std::shared_ptr<const ProgressReporter<int>> progress);
  // Whether a load is running.
  bool IsLoading() const;

 protected:
  void Awake() override;

 private:
  gs::Routine LevelLoad(int level, std::shared_ptr<SceneActivator> activator,
                        bool withLoadingScreen,
                        std::shared_ptr<const ProgressReporter<int>> progress);

  gs::RoutineId _levelLoadRoutine = 0;  // the running LevelLoad routine, 0 for none
};

}  // namespace quorvel
