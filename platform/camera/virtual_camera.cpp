// Virtual cameras: follow with damping, look-at, and the smooth noise added to the pose.
#include "platform/camera/virtual_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace gs {
namespace {

// One order for "most recently raised or enabled" across every camera of the process; only the
// relative order matters.
std::uint64_t gRaisedCounter = 0;

// FNV-1a of the camera's name: its noise differs from other cameras' and repeats run to run.
std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h == 0 ? 1 : h;
}

// The fraction of the gap that stays after DT seconds with damping D (99% closed after D).
float Remaining(float damping, float dt) {
  if (damping <= 0.0f) return 0.0f;
  constexpr float kLn100 = 4.605170186f;
  return std::exp(-kLn100 * dt / damping);
}

float Hash01(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Three sines with unrelated frequency ratios; the sum stays within [-1, 1].
float SmoothNoise(double t, std::uint32_t seed, int channel) {
  constexpr double kTwoPi = 6.283185307179586;
  constexpr double kRatios[3] = {1.0, 2.173, 3.917};
  constexpr double kWeights[3] = {0.55, 0.3, 0.15};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    double phase = Hash01(seed * 97u + static_cast<std::uint32_t>(channel * 7 + i)) * kTwoPi;
    double jitter = 0.85 + 0.3 * Hash01(seed * 131u + static_cast<std::uint32_t>(channel * 11 + i));
    sum += kWeights[i] * std::sin(kTwoPi * kRatios[i] * jitter * t + phase);
  }
  return static_cast<float>(sum);
}

}  // namespace

void SampleCameraNoise(const NoiseProfile& profile, double t, std::uint32_t seed,
                       glm::vec3& position, glm::vec3& rotationDegrees) {
  double ft = t * profile.frequency;
  for (int axis = 0; axis < 3; ++axis) {
    position[axis] = profile.positionAmplitude[axis] * SmoothNoise(ft, seed, axis);
    rotationDegrees[axis] = profile.rotationAmplitude[axis] * SmoothNoise(ft, seed, axis + 3);
  }
}

glm::vec3 LimitFollowPoint(const FollowLimits& limits, const glm::vec3& target) {
  if (!limits.enabled) return target;
  const glm::vec3 extent = glm::max(limits.halfExtents, glm::vec3(0.0f));
  const glm::vec3 pulled = (target - limits.centre) * limits.weight;
  return limits.centre + glm::clamp(pulled, -extent, extent);
}

VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      follow(other.follow),
      lookAt(other.lookAt),
      transposer(other.transposer),
      noise(other.noise),
      traceId(other.traceId),
      _priority(other._priority) {}

void VirtualCamera::SetPriority(int priority) {
  if (priority > _priority) MarkRaised();
  _priority = priority;
}

void VirtualCamera::MarkRaised() {
  _raisedStamp = ++gRaisedCounter;
}

void VirtualCamera::RemapReferences(const CloneMap& map) {
  follow = map.Map(follow);
  lookAt = map.Map(lookAt);
}

void VirtualCamera::OnEnable() {
  MarkRaised();
  if (_noiseSeed == 0) _noiseSeed = NameSeed(gameObject().name());
  gameObject().engine().Service<CameraRigService>().Add(*this);
}

void VirtualCamera::OnDisable() {
  if (auto* rig = gameObject().engine().FindService<CameraRigService>()) rig->Remove(*this);
}

void VirtualCamera::UpdateState(float dt) {
  Transform& self = transform();
  if (follow && follow->IsDestroyed()) follow = nullptr;
  if (lookAt && lookAt->IsDestroyed()) lookAt = nullptr;

  // Body: move the camera object after its follow target.
  if (transposer.enabled && follow) {
    const Transform& target = follow->transform();
    glm::vec3 offset = transposer.offsetInTargetSpace ? target.rotation() * transposer.followOffset
                                                      : transposer.followOffset;
    glm::vec3 desired = LimitFollowPoint(transposer.limits, target.position()) + offset;
    if (!_hasFollowState) {
      _followPosition = desired;
      _hasFollowState = true;
    } else {
      glm::vec3 keep(Remaining(transposer.xDamping, dt), Remaining(transposer.yDamping, dt),
                     Remaining(transposer.zDamping, dt));
      _followPosition = desired + (_followPosition - desired) * keep;
    }
    self.SetPosition(_followPosition);
  } else {
    _hasFollowState = false;
  }

  // Aim: look at the target, or keep the object's rotation.
  glm::vec3 position = self.position();
  glm::quat rotation = self.rotation();
  if (lookAt) {
    glm::vec3 dir = lookAt->transform().position() - position;
    if (glm::dot(dir, dir) > 1e-12f) {
      dir = glm::normalize(dir);
      glm::vec3 up(0.0f, 1.0f, 0.0f);
      if (std::abs(glm::dot(dir, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
      rotation = glm::quatLookAtLH(dir, up);
    }
  }

  // Noise on top of the pose (never written back into the object).
  _noiseTime += static_cast<double>(dt) * noise.frequencyGain;
  if (noise.enabled && noise.amplitudeGain != 0.0f) {
    glm::vec3 offset, angles;
    SampleCameraNoise(noise.profile, _noiseTime, _noiseSeed, offset, angles);
    offset *= noise.amplitudeGain;
    angles *= noise.amplitudeGain;
    position += rotation * offset;
    rotation = rotation * QuatFromEuler(angles);
  }

  _state.position = position;
  _state.rotation = glm::normalize(rotation);
  _state.fieldOfView = fieldOfView;
}

}  // namespace gs
