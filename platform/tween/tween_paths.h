// The shapes of jump and shake tweens: pure functions of time, shared by the tween service and
// its tests.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/tween/ease.h"

namespace gs::tween_detail {

// Offsets of a shake from its start: a zero start point, max(1, round(vibrato * duration))
// swings, each along a direction that turns at most RANDOMNESS degrees away from the reverse of
// the one before and scaled per axis by STRENGTH (shrinking linearly to the end with FADEOUT),
// and a zero end point. Every offset lies within STRENGTH on each axis.
std::vector<glm::vec3> MakeShakePath(std::uint64_t seed, float duration, const glm::vec3& strength,
                                     int vibrato, float randomness, bool fadeOut);

// The offset at time progress T (0..1) along PATH; each stretch between two points takes the same
// time and is eased by EASE.
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& path, Ease ease, float t);

// Height above the straight line of a jump of COUNT hops of POWER, at time progress T (0..1).
float JumpHeight(float power, int count, float t);

}  // namespace gs::tween_detail
