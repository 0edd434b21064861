// Virtual cameras: poses that a CameraBrain can make live on the real camera. A virtual camera
// has a priority (the highest active one is live), a field of view, an optional follow target
// moved after by a transposer body with per-axis damping, an optional look-at target and a
// noise part (smooth handheld-style motion scaled by an amplitude gain; gain 0 = still).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace gs {

class Object;

// The pose a camera takes: what a brain blends between.
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

// Keeps a follow on an area: of the target's offset from CENTRE only WEIGHT is followed, and the
// result is clamped to CENTRE +- HALF EXTENTS on the world axes. Weight 1 with a large box is a
// plain follow; weight 0 frames the centre whatever the target does.
struct FollowLimits {
  bool enabled = false;
  glm::vec3 centre{0.0f};
  glm::vec3 halfExtents{0.0f};
  float weight = 1.0f;
};

// The point a camera with LIMITS follows when its target is at TARGET.
glm::vec3 LimitFollowPoint(const FollowLimits& limits, const glm::vec3& target);

// Follows a target at an offset. Damping is per axis, in seconds: the time in which the camera
// closes 99% of the gap to where it should be (0 = exactly on target every frame). The decay is
// exponential and does not depend on the frame rate.
struct Transposer {
  bool enabled = false;
  glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
  // When set, the offset turns with the target (offset in the target's local axes); otherwise it
  // is a world-space offset.
  bool offsetInTargetSpace = false;
  float xDamping = 1.0f;
  float yDamping = 1.0f;
  float zDamping = 1.0f;
  // Where the followed point may go (off: anywhere the target goes).
  FollowLimits limits;
};

// The shape of the noise at gains 1: peak offsets on each axis and the base frequency.
struct NoiseProfile {
  glm::vec3 positionAmplitude{0.05f, 0.05f, 0.02f};  // world units
  glm::vec3 rotationAmplitude{2.0f, 2.0f, 1.0f};     // degrees about the camera's x, y, z
  float frequency = 1.5f;                            // Hz
};

// Smooth noise (sums of sines with unrelated frequencies and phases) added to the pose.
struct CameraNoise {
  bool enabled = false;
  NoiseProfile profile;
  float amplitudeGain = 0.0f;  // 0 = no motion at all
  float frequencyGain = 1.0f;
};

class VirtualCamera : public Behaviour<VirtualCamera> {
 public:
  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera& other);

  float fieldOfView = 60.0f;  // vertical, degrees
  // Follow target (moved after by the transposer) and look-at target; both may be null.
  Object* follow = nullptr;
  Object* lookAt = nullptr;
  Transposer transposer;
  CameraNoise noise;
  // The number reported in the trace when this camera goes live (-1: none given).
  int traceId = -1;

  // Priority: the highest priority among active virtual cameras is live; among equals the one
  // raised (or enabled) most recently wins.
  int priority() const { return _priority; }
  void SetPriority(int priority);

  // The body and noise parts, or null when the camera has none.
  Transposer* GetTransposer() { return transposer.enabled ? &transposer : nullptr; }
  CameraNoise* GetNoise() { return noise.enabled ? &noise : nullptr; }

  // Forgets the damped follow position: the next update puts the camera exactly on target.
  void SnapToTarget() { _hasFollowState = false; }

  // The pose this camera gives this frame (follow, look-at and noise applied).
  const CameraPose& State() const { return _state; }
  // Order in which cameras were raised or enabled (larger = more recent).
  std::uint64_t raisedStamp() const { return _raisedStamp; }
  // Puts this camera at the front of its priority among equals, as if just raised.
  void MarkRaised();

  // Advances follow damping and noise by DT seconds and computes State(). The camera rig calls
  // it once a frame for every enabled virtual camera; tests may call it directly.
  void UpdateState(float dt);

  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _priority = 10;
  std::uint64_t _raisedStamp = 0;
  bool _hasFollowState = false;
  glm::vec3 _followPosition{0.0f};
  double _noiseTime = 0;
  std::uint32_t _noiseSeed = 0;
  CameraPose _state;
};

// The noise offset of a profile at time T (seconds of noise time) for a seed: each component in
// about [-1, 1] times the profile's amplitudes. Exposed for tests.
void SampleCameraNoise(const NoiseProfile& profile, double t, std::uint32_t seed,
                       glm::vec3& position, glm::vec3& rotationDegrees);

}  // namespace gs
