// Shake paths and jump arcs.
#include "platform/tween/tween_paths.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/core/random.h"

namespace gs::tween_detail {
namespace {

// Equal height bands of a unit sphere have equal area, so a uniform z and a uniform angle spread
// directions evenly, without bunching at the poles.
glm::vec3 RandomDirection(Random& random) {
  float z = random.Range(-1.0f, 1.0f);
  float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// V turned by up to MAXDEGREES about a random axis at right angles to it.
glm::vec3 Deviate(const glm::vec3& v, float maxDegrees, Random& random) {
  glm::vec3 axis = glm::cross(v, RandomDirection(random));
  float length = glm::length(axis);
  // A random direction almost parallel to V gives a cross product too short to normalise; the
  // fallback picks a world axis that V cannot be nearly parallel to.
  if (length < 1e-4f) {
    axis = glm::cross(v, std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    length = glm::length(axis);
  }
  float angle = glm::radians(random.Range(-maxDegrees, maxDegrees));
  glm::vec3 turned = glm::angleAxis(angle, axis / length) * v;
  float n = glm::length(turned);
  // Renormalising stops rounding errors from building up, since each swing is turned from the one
  // before.
  return n > 0 ? turned / n : v;
}

}  // namespace

std::vector<glm::vec3> MakeShakePath(std::uint64_t seed, float duration, const glm::vec3& strength,
                                     int vibrato, float randomness, bool fadeOut) {
  Random random(seed);
  // A duration of 0.5 with vibrato 10 gives 5 swings, so 7 points with the two zero ends.
  int swings = std::max(1, static_cast<int>(std::lround(std::max(0.0f, duration) *
                                                        static_cast<float>(std::max(0, vibrato)))));
  float maxTurn = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<glm::vec3> path;
  path.reserve(static_cast<std::size_t>(swings) + 2);
  path.emplace_back(0.0f);
  glm::vec3 dir = RandomDirection(random);
  for (int i = 0; i < swings; ++i) {
    if (i > 0) dir = Deviate(-dir, maxTurn, random);
    // With 5 swings the sizes run 1, 0.8, 0.6, 0.4, 0.2.
    float size = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
    glm::vec3 offset = dir * strength * size;
    // Rounding in the turn may leave a component a hair above 1: keep within the strength.
    path.push_back(glm::clamp(offset, -glm::abs(strength), glm::abs(strength)));
  }
  path.emplace_back(0.0f);
  return path;
}

glm::vec3 ShakeOffset(const std::vector<glm::vec3>& path, Ease ease, float t) {
  // The negated test also sends a NaN T to zero.
  if (path.size() < 2 || !(t > 0.0f) || t >= 1.0f) return glm::vec3(0.0f);
  int stretches = static_cast<int>(path.size()) - 1;
  float p = t * static_cast<float>(stretches);
  // With 7 points, T 0.25 gives p 1.5: halfway from point 1 to point 2. The cap keeps i + 1 inside
  // the path should p round up to the stretch count.
  int i = std::min(static_cast<int>(p), stretches - 1);
  float w = EaseValue(ease, p - static_cast<float>(i));
  const glm::vec3& a = path[static_cast<std::size_t>(i)];
  const glm::vec3& b = path[static_cast<std::size_t>(i) + 1];
  return a * (1.0f - w) + b * w;
}

float JumpHeight(float power, int count, float t) {
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  float p = t * static_cast<float>(std::max(1, count));
  float f = p - std::floor(p);
  // A parabola per hop, zero at landings and POWER at mid-hop: COUNT 2 at T 0.25 gives f 0.5, the
  // first peak.
  return power * 4.0f * f * (1.0f - f);
}

}  // namespace gs::tween_detail
