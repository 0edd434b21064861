// The parametric head: UV chart, rest surface with facial relief, eye frames and eyelids.
#include "content/character/head_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::character {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Gauss(glm::vec2 d, glm::vec2 sigma) {
  glm::vec2 q = d / sigma;
  float qq = glm::dot(q, q);
  // Far out the bump is below a millionth: skip the exponential (most of the head is far out).
  return qq > 14.0f ? 0.0f : std::exp(-qq);
}

// exp(-x^2), skipped where it is below a millionth.
float Bump(float x) {
  return x * x > 14.0f ? 0.0f : std::exp(-x * x);
}

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Outward relief of the face (metres along the normal) at face coordinates P.
float FaceRelief(glm::vec2 p) {
  float ax = std::fabs(p.x);
  float relief = 0;
  // Nose: a ridge that grows from between the eyes to the rounded tip, with soft wings.
  const float top = 0.012f;
  if (p.y < top + 0.01f) {
    float t = std::clamp((top - p.y) / (top - kNoseTipY), 0.0f, 1.0f);
    // A small, soft button nose.
    float h = 0.0012f + 0.0100f * t * t;
    float w = 0.0048f + 0.0036f * t;
    float along = p.y < kNoseTipY ? Bump((p.y - kNoseTipY) / 0.0055f) : 1.0f;
    float fadeTop = Smooth(top + 0.01f, top - 0.004f, p.y);
    relief += h * Bump(p.x / w) * along * fadeTop;
  }
  relief += 0.0032f * Gauss({ax - 0.0092f, p.y - (kNoseTipY + 0.002f)}, {0.0055f, 0.005f});
  // Eye sockets, brow ridge and cheeks.
  relief -= 0.0075f * Gauss({ax - kEyeX, p.y - kEyeY}, {kEyeHalfWidth, kEyeHalfHeight});
  relief += 0.0022f * Gauss({ax - 0.03f, p.y - (kBrowY + 0.002f)}, {0.028f, 0.007f});
  relief += 0.0048f * Gauss({ax - kCheekX, p.y - kCheekY}, {0.02f, 0.02f});
  // Lips and chin.
  if (std::fabs(p.y - kMouthY) < 0.03f && ax < 0.045f) {
    float lx = p.x / 0.021f;
    float lipX = std::exp(-(lx * lx) * (lx * lx));
    float mouth = kMouthY + MouthCurve(p.x);
    relief += 0.0036f * lipX * Bump((p.y - (mouth + 0.0035f)) / 0.0055f);
    relief += 0.0042f * lipX * Bump((p.y - (mouth - 0.0055f)) / 0.0055f);
  }
  relief -= 0.0015f * Gauss({p.x, p.y - (kMouthY - 0.0145f)}, {0.018f, 0.004f});
  relief += 0.0055f * Gauss({p.x, p.y + 0.094f}, {0.017f, 0.012f});
  return relief;
}

// The ellipsoid-like base of the skull and face, before the relief.
glm::vec3 BasePoint(float phi, float theta) {
  glm::vec3 d(std::sin(phi) * std::cos(theta), std::sin(theta), -std::cos(phi) * std::cos(theta));
  float low = std::max(0.0f, -std::sin(theta));
  float front = std::max(0.0f, -d.z);
  // The jaw narrows towards the chin, the face is a little flatter than the skull.
  float kx = 1.0f - 0.24f * low * low * (0.6f + 0.4f * front);
  float kz = 1.0f - 0.12f * low * low * front;
  float top = std::max(0.0f, std::sin(theta));
  kx *= 1.0f + 0.03f * top;
  // A shorter chin than crown: a rounder, younger face.
  float ry = d.y < 0 ? kHeadRy * 0.87f : kHeadRy;
  return {kHeadRx * kx * d.x, ry * d.y, kHeadRz * kz * d.z};
}

glm::vec3 BaseNormal(float phi, float theta) {
  glm::vec3 p = BasePoint(phi, theta);
  glm::vec3 g(p.x / (kHeadRx * kHeadRx), p.y / (kHeadRy * kHeadRy), p.z / (kHeadRz * kHeadRz));
  float len = glm::length(g);
  return len > 0 ? g / len : glm::vec3(0, 1, 0);
}

template <class F>
float Invert(F f, float target, float lo, float hi) {
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (lo + hi);
    if (f(mid) < target)
      lo = mid;
    else
      hi = mid;
  }
  return 0.5f * (lo + hi);
}

}  // namespace

float UFromPhi(float phi) {
  return 0.5f + 0.5f * (0.75f * std::sin(phi * 0.5f) + 0.25f * phi / kPi);
}

float VFromTheta(float theta) {
  return 0.5f * kHeadVMax +
         0.5f * kHeadVMax * (0.7f * std::sin(theta) + 0.3f * theta / (kPi * 0.5f));
}

float PhiFromU(float u) {
  return Invert(UFromPhi, std::clamp(u, 0.0f, 1.0f), -kPi, kPi);
}

float ThetaFromV(float v) {
  return Invert(VFromTheta, std::clamp(v, 0.0f, kHeadVMax), -kPi * 0.5f, kPi * 0.5f);
}

float Frontness(float phi, float theta) {
  return FrontnessOfCosines(std::cos(phi), std::cos(theta));
}

float FrontnessOfCosines(float cosPhi, float cosTheta) {
  return Smooth(0.15f, 0.62f, cosPhi * cosTheta);
}

glm::vec3 HeadPoint(float phi, float theta) {
  glm::vec3 p = BasePoint(phi, theta);
  float f = Frontness(phi, theta);
  if (f <= 0) return p;
  return p + BaseNormal(phi, theta) * (FaceRelief({p.x, p.y}) * f);
}

glm::vec3 HeadPointAtUv(glm::vec2 uv) {
  return HeadPoint(PhiFromU(uv.x), ThetaFromV(uv.y));
}

glm::vec3 HeadNormal(float phi, float theta) {
  const float e = 0.004f;
  glm::vec3 dp = HeadPoint(phi + e, theta) - HeadPoint(phi - e, theta);
  glm::vec3 dt = HeadPoint(phi, theta + e) - HeadPoint(phi, theta - e);
  glm::vec3 n = glm::cross(dt, dp);
  float len = glm::length(n);
  if (len <= 1e-12f) return BaseNormal(phi, theta);
  n /= len;
  if (glm::dot(n, BaseNormal(phi, theta)) < 0) n = -n;
  return n;
}

glm::vec2 AnglesAtFace(glm::vec2 xy) {
  glm::vec2 a(std::asin(std::clamp(xy.x / kHeadRx, -0.99f, 0.99f)),
              std::asin(std::clamp(xy.y / kHeadRy, -0.99f, 0.99f)));
  // Newton steps on the projected position (the Jacobian by finite differences).
  for (int i = 0; i < 8; ++i) {
    glm::vec3 p = HeadPoint(a.x, a.y);
    glm::vec2 err = glm::vec2(p.x, p.y) - xy;
    if (glm::length(err) < 1e-6f) break;
    const float e = 1e-3f;
    glm::vec3 px = HeadPoint(a.x + e, a.y), py = HeadPoint(a.x, a.y + e);
    glm::vec2 jx = (glm::vec2(px.x, px.y) - glm::vec2(p.x, p.y)) / e;
    glm::vec2 jy = (glm::vec2(py.x, py.y) - glm::vec2(p.x, p.y)) / e;
    float det = jx.x * jy.y - jy.x * jx.y;
    if (std::fabs(det) < 1e-9f) break;
    glm::vec2 step((err.x * jy.y - jy.x * err.y) / det, (jx.x * err.y - err.x * jx.y) / det);
    a -= step;
    a.x = std::clamp(a.x, -1.5f, 1.5f);
    a.y = std::clamp(a.y, -1.5f, 1.5f);
  }
  return a;
}

glm::vec2 UvAtFace(glm::vec2 xy) {
  glm::vec2 a = AnglesAtFace(xy);
  return {UFromPhi(a.x), VFromTheta(a.y)};
}

namespace {
EyeFrame ComputeEyeFrame(int side) {
  float sx = side == 0 ? 1.0f : -1.0f;
  glm::vec2 a = AnglesAtFace({sx * kEyeX, kEyeY});
  glm::vec3 surface = HeadPoint(a.x, a.y);
  glm::vec3 n = BaseNormal(a.x, a.y);
  EyeFrame f;
  f.out = glm::normalize(n * 0.6f + glm::vec3(0, 0, -1) * 0.4f);
  f.right = glm::normalize(glm::cross(f.out, glm::vec3(0, 1, 0)));
  f.up = glm::cross(f.right, f.out);
  // The eyeball stands out of its socket, so the socket's rim meets it near its widest.
  f.center = surface - f.out * (kEyeDepth - 0.0065f);
  return f;
}
}  // namespace

EyeFrame EyeFrameOf(int side) {
  static const EyeFrame frames[2] = {ComputeEyeFrame(0), ComputeEyeFrame(1)};
  return frames[side == 0 ? 0 : 1];
}

glm::vec4 LidIsland(int side) {
  return side == 0 ? glm::vec4(0.60f, 0.925f, 0.80f, 0.985f)
                   : glm::vec4(0.20f, 0.925f, 0.40f, 0.985f);
}

namespace {
constexpr float kLidWiden = 1.14f;
float LidSurfaceZ(float x, float y) {
  float wl = kEyeHalfWidth * kLidWiden, hl = kEyeHalfHeight * kLidWiden * 1.5f;
  float k = 1.0f - (x / wl) * (x / wl) - (y / hl) * (y / hl);
  return (kEyeDepth + 0.0011f) * std::sqrt(std::max(0.0f, k));
}
}  // namespace

glm::vec3 LidPoint(int side, float s, float r, float closure) {
  EyeFrame f = EyeFrameOf(side);
  float wl = kEyeHalfWidth * kLidWiden, hl = kEyeHalfHeight * kLidWiden;
  float x = wl * s;
  float top = hl * std::sqrt(std::max(0.0f, 1.0f - s * s));
  glm::vec3 local;
  if (r <= 0.0f) {
    local = {x, top + 0.0008f, LidSurfaceZ(x, top) - 0.003f};
  } else {
    float edge = top - closure * 2.0f * top;
    float y = top + (edge - top) * r;
    local = {x, y, LidSurfaceZ(x, y)};
  }
  return f.ToHead(local);
}

glm::vec2 LidUv(int side, float s, float r) {
  glm::vec4 isl = LidIsland(side);
  return {isl.x + (s * 0.5f + 0.5f) * (isl.z - isl.x), isl.w - r * (isl.w - isl.y)};
}

}  // namespace content::character
