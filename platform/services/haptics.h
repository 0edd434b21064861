// The haptics service: one-shot feedback by kind, continuous feedback and stop. Every request is
// written to the run trace as a "haptic" event with the kind's name; the desktop and headless
// backends have no motor, so that record is all a request does there.
#pragma once

#include <string_view>

namespace gs {

// Feedback kinds, in the numbering callers store and pass on unchanged.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

// "MediumImpact" for MediumImpact; "None" for values outside the list.
std::string_view HapticTypeName(HapticType type);

struct HapticPlayOptions {
  bool defaultToRegularVibrate = false;  // fall back to a plain vibration where kinds are missing
  bool allowRumble = false;              // also rumble a game controller
  int controllerId = -1;                 // -1: every controller
};

struct HapticContinuousOptions {
  float intensity = 1.0f;                      // 0..1
  float sharpness = 1.0f;                      // 0..1
  float duration = 1.0f;                       // seconds
  HapticType fallbackType = HapticType::None;  // played on devices without continuous feedback
  bool allowRumble = false;
  int controllerId = -1;
  bool threaded = false;      // drive the motor from a thread of its own (never on desktop)
  bool fullIntensity = true;  // let intensity reach the motor's maximum
};

class Haptics {
 public:
  static void Initialize();
  static bool Initialized();
  static void Play(HapticType type, const HapticPlayOptions& options = {});
  static void PlayContinuous(const HapticContinuousOptions& options);
  static void StopContinuous(bool allowRumble = false);
  // Forgets the initialised flag (tests start from a clean slate).
  static void Reset();
};

}  // namespace gs
