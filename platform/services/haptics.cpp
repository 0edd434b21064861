// Haptics on a machine without a motor: every request is recorded in the run trace.
#include "platform/services/haptics.h"

#include <cmath>

#include "platform/core/trace.h"

namespace gs {
namespace {
// Turns play, continuous and stop requests into "haptic" trace events, and keeps one flag that
// Initialize raises and Reset clears. The flag gates nothing here: requests are traced whether or
// not Initialize ran.
bool gInitialized = false;
// Trace values with three decimals, so 0.4f reads 0.4.
double Tidy(float v) {
  // Widening to double comes first, so 0.4f, held as about 0.40000000596, scales to 400.000006,
  // rounds to 400 and divides back to 0.4.
  return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}
}  // namespace

std::string_view HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return "Selection";
    case HapticType::Success:
      return "Success";
    case HapticType::Warning:
      return "Warning";
    case HapticType::Failure:
      return "Failure";
    case HapticType::LightImpact:
      return "LightImpact";
    case HapticType::MediumImpact:
      return "MediumImpact";
    case HapticType::HeavyImpact:
      return "HeavyImpact";
    case HapticType::RigidImpact:
      return "RigidImpact";
    case HapticType::SoftImpact:
      return "SoftImpact";
    case HapticType::None:
      return "None";
  }
  // Reached by a number outside the enum, such as 12 cast to it, so callers still get a valid
  // name.
  return "None";
}

void Haptics::Initialize() {
  gInitialized = true;
  Trace::Emit("haptic", {{"kind", "None"}, {"mode", "initialise"}});
}

bool Haptics::Initialized() {
  return gInitialized;
}

void Haptics::Play(HapticType type, const HapticPlayOptions&) {
  Trace::Emit("haptic", {{"kind", std::string(HapticTypeName(type))}});
}

void Haptics::PlayContinuous(const HapticContinuousOptions& options) {
  // The kind is the fallback type, None unless the caller sets it, so the mode field is what tells
  // this event from a one-shot.
  Trace::Emit("haptic", {{"kind", std::string(HapticTypeName(options.fallbackType))},
                         {"mode", "continuous"},
                         {"intensity", Tidy(options.intensity)},
                         {"sharpness", Tidy(options.sharpness)},
                         {"duration", Tidy(options.duration)}});
}

void Haptics::StopContinuous(bool) {
  Trace::Emit("haptic", {{"kind", "None"}, {"mode", "stop"}});
}

void Haptics::Reset() {
  gInitialized = false;
}

}  // namespace gs
