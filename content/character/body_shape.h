// The streamer's body (neck, shoulders, torso, arms resting on the table, hands) as parametric
// surfaces in character space: metres, origin on the floor under the head, +Y up, the front
// facing -Z, +X the character's left (the screen's right).
//
// The body texture's UV chart: the torso fills v 0..kTorsoVMax (u around the body, the front at
// u = 0.5, v growing upward from the waist to the neck, rings spaced by arc length so the
// shoulders get their share), the right arm (-X) the island u 0..0.5 and the left arm u 0.5..1,
// both above kArmV0. Body designs are drawn in "chest coordinates": the (x, y) of the rest
// torso point, seen from the front.
#pragma once

#include <glm/glm.hpp>

namespace content::character {

inline constexpr glm::vec3 kHeadCenter{0.0f, 1.56f, 0.0f};
inline constexpr float kTableTopY = 1.0f;
inline constexpr float kTorsoVMax = 0.6f;
inline constexpr float kArmV0 = 0.62f;
inline constexpr float kArmV1 = 0.985f;
inline constexpr float kTopLineY = 1.262f;  // the top's neckline (chest coordinates)

// The torso point at angle PHI (0 front, positive towards +X) and profile parameter T (0 at the
// waist, 1 inside the head where the neck ends).
glm::vec3 TorsoPoint(float phi, float t);
glm::vec3 TorsoNormal(float phi, float t);
// Torso UV <-> (phi, t).
glm::vec2 TorsoUv(float phi, float t);
glm::vec2 TorsoParamsAtUv(glm::vec2 uv);
// The (phi, t) of the front torso point nearest chest coordinates XY.
glm::vec2 TorsoParamsAtChest(glm::vec2 xy);
glm::vec2 TorsoUvAtChest(glm::vec2 xy);
float FrontnessOfTorso(float phi);

// Arms: SIDE 0 the left arm (+X), 1 the right. A in 0..1 along the arm from inside the
// shoulder to the wrist, B in 0..1 around it.
glm::vec3 ArmPoint(int side, float a, float b);
glm::vec2 ArmUv(int side, float a, float b);
// The hands share a strip of the arm islands, v kHandV0..kHandV1 (the nails are drawn at the
// top end of it, where only the fingertips reach).
inline constexpr float kHandV0 = 0.988f;
inline constexpr float kHandV1 = 0.997f;
// The palm of the hand resting on the table at the end of arm SIDE: B around (0..1), C from the
// wrist (0) to the knuckles (1); closed at both ends.
glm::vec3 HandPoint(int side, float b, float c);
glm::vec2 HandUv(int side, float b, float c);
// Finger FINGER (0 index .. 3 little finger, 4 the thumb) of hand SIDE: B around (0..1, a
// quarter round is the nail side), C from the root inside the palm (0) to the round tip (1).
inline constexpr int kFingerCount = 5;
glm::vec3 FingerPoint(int side, int finger, float b, float c);
glm::vec2 FingerUv(int side, float b, float c);

}  // namespace content::character
