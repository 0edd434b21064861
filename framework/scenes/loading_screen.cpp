// The loading screen's slider and label.
#include "framework/scenes/loading_screen.h"

#include <string>

#include "framework/scenes/scene_handler.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace quorvel {

// Shows load percentages on two optional widgets by listening to the shared progress reporter
// between OnEnable and OnDisable.
void LoadingScreen::RemapReferences(const gs::CloneMap& map) {
  slider = map.Map(slider);
  text = map.Map(text);
}

void LoadingScreen::OnEnable() {
  ProgressReporter<int>& progress = SceneHandler::LoadingProgress();
  _subscribedTo = &progress;
  // The handler captures this, so the subscription must not outlive the component.
  _subscription = progress.Subscribe(
      [this](const ProgressReporter<int>& sender, int value) { OnProgressChanged(sender, value); });
}

void LoadingScreen::OnDisable() {
  ProgressReporter<int>& progress = SceneHandler::LoadingProgress();
  // An id has meaning only for the reporter that gave it, so it is handed back only if that is
  // still the shared one.
  if (_subscribedTo == &progress) progress.Unsubscribe(_subscription);
  _subscribedTo = nullptr;
  _subscription = 0;
}

void LoadingScreen::OnProgressChanged(const ProgressReporter<int>&, int progress) {
  if (slider) slider->SetValue(static_cast<float>(progress) / 100.0f);
  if (text) text->SetText(loadingText + std::to_string(progress) + "%");
}

}  // namespace quorvel
