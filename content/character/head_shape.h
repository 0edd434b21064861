// The streamer's head as a parametric surface, in head-local metres (origin at the head's centre,
// +Y up, the face looking towards -Z, +X the character's left and the screen's right).
//
// A surface point is named by its longitude phi (0 at the front, positive towards +X, +-pi at the
// back) and latitude theta (+-pi/2 at the poles). The face texture's UV chart follows these
// angles with extra room at the front: u = U(phi) over the whole width, v = V(theta) over
// 0..kHeadVMax; the strip above kHeadVMax holds the two eyelid islands. Textures, meshes,
// blend shapes, paint masks and paint-target markers all use the same functions, so a design
// drawn at a face position lands exactly on that spot of the mesh.
//
// Features (eyes, brows, nose, mouth, cheeks) are placed in "face coordinates": the (x, y) of the
// rest surface point, as seen from the front.
#pragma once

#include <glm/glm.hpp>

namespace content::character {

inline constexpr float kHeadRx = 0.094f;  // half width
inline constexpr float kHeadRy = 0.114f;  // half height
inline constexpr float kHeadRz = 0.104f;  // half depth
inline constexpr float kHeadVMax = 0.88f;

// Face landmarks (face coordinates, metres).
// Big, round eyes set a little wide: the look that reads as friendly on a phone.
inline constexpr float kEyeX = 0.0392f;  // eye centres at +-kEyeX
inline constexpr float kEyeY = 0.004f;
inline constexpr float kEyeHalfWidth = 0.0228f;
inline constexpr float kEyeHalfHeight = 0.0192f;
inline constexpr float kEyeDepth = 0.0100f;  // radius of the eyeball along its axis
inline constexpr float kBrowY = 0.0385f;
inline constexpr float kNoseTipY = -0.029f;
inline constexpr float kMouthY = -0.058f;
inline constexpr float kMouthHalfWidth = 0.0235f;
inline constexpr float kCheekX = 0.049f;
inline constexpr float kCheekY = -0.028f;

// How far above kMouthY the mouth line and the lips' outline sit at face x: a soft upward curve
// towards the corners (the resting smile; the face art and the lip designs share it).
inline float MouthCurve(float x) {
  float nx = x / kMouthHalfWidth;
  nx = nx < -1.0f ? -1.0f : (nx > 1.0f ? 1.0f : nx);
  return 0.0026f * nx * nx * nx * nx;
}

float UFromPhi(float phi);
float VFromTheta(float theta);
float PhiFromU(float u);
float ThetaFromV(float v);

// How much a direction faces the front (0 at the sides and back, 1 straight ahead).
float Frontness(float phi, float theta);
// The same from the cosines of the two angles, for walkers that have them per column and row.
float FrontnessOfCosines(float cosPhi, float cosTheta);

// The rest surface point (head-local).
glm::vec3 HeadPoint(float phi, float theta);
glm::vec3 HeadPointAtUv(glm::vec2 uv);
// Outward surface normal at a point, by finite differences of HeadPoint.
glm::vec3 HeadNormal(float phi, float theta);
// The (phi, theta) whose rest point projects nearest to face coordinates XY on the front.
glm::vec2 AnglesAtFace(glm::vec2 xy);
glm::vec2 UvAtFace(glm::vec2 xy);

// ---- eyes and eyelids
// The frame of eye SIDE (0 the character's left at +X, 1 the right at -X): centre and axes in
// head space. The eye's local z axis points out of the face.
struct EyeFrame {
  glm::vec3 center{0.0f};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  glm::vec3 out{0, 0, -1};
  glm::vec3 ToHead(glm::vec3 local) const {
    return center + right * local.x + up * local.y + out * local.z;
  }
};
EyeFrame EyeFrameOf(int side);

// The UV rectangle (u0, v0, u1, v1) of the eyelid island of SIDE in the face texture.
glm::vec4 LidIsland(int side);
// Lid closure: the share of the eye's height the upper lid covers.
inline constexpr float kLidRest = 0.22f;
inline constexpr float kLidClosed = 1.0f;
// A lid vertex, head-local: S across the eye (-1..1, towards +x of the eye frame), R from the
// crease (0) to the lid's edge (1), CLOSURE as above.
glm::vec3 LidPoint(int side, float s, float r, float closure);
glm::vec2 LidUv(int side, float s, float r);

}  // namespace content::character
