// Breathing, blinks and small head turns of the streamer.
#include "content/scenes/streamer_idle.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "content/character/body_shape.h"
#include "content/character/character_meshes.h"
#include "game/show/game_engine.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace content {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kBlinkSeconds = 0.2f;
// The head turns about the top of the neck, below the head's centre (head-local).
constexpr glm::vec3 kHeadPivot{0.0f, -0.085f, 0.01f};
// The chest breathes about the table top, where the arms rest.
constexpr float kBreathPivotY = character::kTableTopY;

float Hash01(std::uint32_t a, std::uint32_t seed) {
  std::uint32_t h = a * 0x9E3779B1u ^ (seed + 0x7F4A7C15u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// A smooth wander in -1..1 from two incommensurate waves.
float Wander(double t, float rate, float phase) {
  double a = t * rate + phase;
  return static_cast<float>(0.62 * std::sin(a) + 0.38 * std::sin(a * 2.31 + 1.7));
}

}  // namespace

float StreamerIdle::BlinkWeightAt(double t) const {
  // Blinks fall one to a slot of 2.2 to 5 seconds, each at a seeded moment within its slot.
  const double slot = 3.6;
  auto k = static_cast<std::uint32_t>(std::max(0.0, std::floor(t / slot)));
  double start = (static_cast<double>(k) + 0.1 + 0.6 * Hash01(k, seed)) * slot;
  double since = t - start;
  if (since < 0 || since > kBlinkSeconds) return 0.0f;
  return 100.0f * static_cast<float>(std::sin(std::numbers::pi * since / kBlinkSeconds));
}

bool StreamerIdle::StageHoldsStill() const {
  const glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return false;
  for (std::size_t i = 0; i < ge->stageCameras.size(); ++i)
    if (i != glam::kCamMain && ge->stageCameras[i] &&
        ge->stageCameras[i]->priority() == glam::kPriorityLive)
      return true;
  return false;
}

void StreamerIdle::Start() {
  if (head) _headRest = head->transform().localPosition();
  if (body) {
    _bodyRest = body->transform().localPosition();
    _bodyScale = body->transform().localScale();
  }
  _started = true;
}

void StreamerIdle::Update() {
  if (!_started) return;
  const double t = gs::Time::Now();
  const float target = StageHoldsStill() ? 0.0f : 1.0f;
  const float step = fadeSeconds > 0 ? gs::Time::Delta() / fadeSeconds : 1.0f;
  _motion = target > _motion ? std::min(target, _motion + step) : std::max(target, _motion - step);
  // Eased, so the head settles rather than stops.
  const float m = _motion * _motion * (3.0f - 2.0f * _motion);
  const float phase = Hash01(seed, 3u) * kTwoPi;

  // The share the chest has grown by on this breath.
  const float breath =
      breathDepth * 0.5f * (1.0f - std::cos(kTwoPi * static_cast<float>(t) / breathPeriod)) * m;
  if (head) {
    glm::vec3 angles(headSway.y * Wander(t, 0.41f, phase + 2.0f),
                     headSway.x * Wander(t, 0.29f, phase),
                     headSway.z * Wander(t, 0.23f, phase + 4.1f));
    glm::quat q(glm::radians(angles * m));
    // The head rides on the breathing chest: the neck's top rises with it.
    glm::vec3 lift(0.0f, (character::kHeadCenter.y - kBreathPivotY) * breath, 0.0f);
    head->transform().SetLocalRotation(q);
    head->transform().SetLocalPosition(_headRest + kHeadPivot - q * kHeadPivot + lift);
  }
  if (body) {
    glm::vec3 grow(1.0f + 0.5f * breath, 1.0f + breath, 1.0f + 0.3f * breath);
    body->transform().SetLocalScale(_bodyScale * grow);
    // Scaled about the table top, so the hands stay where they rest.
    glm::vec3 pos = _bodyRest;
    pos.y += (kBreathPivotY - _bodyRest.y) * (1.0f - grow.y);
    body->transform().SetLocalPosition(pos);
  }
  if (face && face->blendShapeCount() > character::kShapeIdleBlink) {
    // The show's own blinks and shut eyes take the lids while they run.
    bool showHasLids = face->GetBlendShapeWeight(character::kShapeEyesShut) > 0.5f;
    face->SetBlendShapeWeight(character::kShapeIdleBlink, showHasLids ? 0.0f : BlinkWeightAt(t));
  }
}

}  // namespace content
