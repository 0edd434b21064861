// Haptic requests, passed to the platform's haptics service.
#include "framework/haptic_manager.h"

#include "platform/services/haptics.h"

namespace quorvel {
// Passes each request straight to the static haptics service and keeps no state of its own. The
// options are fixed in these methods, so a caller chooses only the kind.
void HapticManager::Init() {
  gs::Haptics::Initialize();
}

void HapticManager::Play(HapticKind kind) {
  gs::HapticPlayOptions options;
  options.defaultToRegularVibrate = false;
  options.allowRumble = false;
  options.controllerId = -1;
  gs::Haptics::Play(kind, options);
}

void HapticManager::PlayContinuous(HapticKind kind) {
  gs::HapticContinuousOptions options;
  options.intensity = 0.4f;
  options.sharpness = 0.4f;
  options.duration = 5.0f;
  // The kind does not shape the continuous effect, which comes from intensity, sharpness and
  // duration; it only names the fallback.
  options.fallbackType = kind;
  options.allowRumble = false;
  options.controllerId = -1;
  options.threaded = false;
  options.fullIntensity = true;
  gs::Haptics::PlayContinuous(options);
}

void HapticManager::StopContinuous() {
  gs::Haptics::StopContinuous(/*allowRumble=*/false);
}

}  // namespace quorvel
