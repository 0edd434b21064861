// SplashTimeline: sits in the splash scene, whose timeline calls it twice: LoadLevel starts
// loading the stored level's scene held back, ActivateLevel later lets it replace the splash
// (at once if it has loaded by then, else as soon as it has). Both can be called by name
// (CallMethod, Invoke), so a sequence in the scene can schedule them:
//   timeline.Invoke("LoadLevel", 0.5); timeline.Invoke("ActivateLevel", 2.0);
#pragma once

#include <memory>
#include <string_view>

#include "framework/scenes/scene_activator.h"
#include "platform/core/component.h"

namespace quorvel {

class SplashTimeline : public gs::Behaviour<SplashTimeline> {
 public:
  SplashTimeline() = default;
  // A copy has not started a load.
  SplashTimeline(const SplashTimeline& other) : Behaviour(other) {}

  void LoadLevel();
  void ActivateLevel();
  bool CallMethod(std::string_view name) override;

 private:
  std::shared_ptr<SceneActivator> _activator;
};

}  // namespace quorvel
