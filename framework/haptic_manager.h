// HapticManager: the game's single entry to the haptics service. Kinds are passed on unchanged.
#pragma once

#include "platform/services/haptics.h"

namespace quorvel {

// The kinds are the haptics service's own (Selection 0 ... None 9), passed on unchanged.
using HapticKind = gs::HapticType;

class HapticManager {
 public:
  HapticManager() = delete;

  // Start-up phase 3: initialises the haptics service.
  static void Init();
  // One-shot feedback: no plain-vibration fallback, no controller rumble, controller -1.
  static void Play(HapticKind kind);
  // Continuous feedback: intensity 0.4, sharpness 0.4, 5 seconds, KIND as the fallback for older
  // devices, no rumble, controller -1, not threaded, full intensity on.
  static void PlayContinuous(HapticKind kind);
  static void StopContinuous();
};

}  // namespace quorvel
