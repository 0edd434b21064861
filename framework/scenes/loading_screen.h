// LoadingScreen: sits in the loading-screen scene and, while enabled, shows the progress of a
// level load (SceneHandler::LoadingProgress) on a slider (0 to 1) and a text label
// ("Loading...42%": loadingText followed by the percentage, no space).
#pragma once

#include <string>

#include "framework/scenes/progress_reporter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace gs {
class Slider;
class Text;
}  // namespace gs

namespace quorvel {

class LoadingScreen : public gs::Behaviour<LoadingScreen> {
 public:
  gs::Slider* slider = nullptr;
  gs::Text* text = nullptr;
  std::string loadingText = "Loading...";

  LoadingScreen() = default;
  LoadingScreen(const LoadingScreen& other)
      : Behaviour(other), slider(other.slider), text(other.text), loadingText(other.loadingText) {}
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgressChanged(const ProgressReporter<int>& sender, int progress);

  const ProgressReporter<int>* _subscribedTo = nullptr;
  gs::SubscriptionId _subscription = 0;
};

}  // namespace quorvel
