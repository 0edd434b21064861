// The parametric body: torso loft with an arc-length profile, arm tubes and resting hands.
#include "content/character/body_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace content::character {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSuper = 2.4f;  // superellipse exponent of the torso's cross-sections

struct ProfileKey {
  float y, w, d, zc;
};

// From the waist (below the table) up to the end of the neck inside the head.
constexpr std::array<ProfileKey, 12> kProfile{{
    {0.90f, 0.130f, 0.090f, 0.004f},
    {1.06f, 0.120f, 0.088f, 0.004f},
    {1.16f, 0.130f, 0.098f, 0.000f},
    {1.24f, 0.140f, 0.106f, -0.002f},
    {1.30f, 0.152f, 0.100f, 0.000f},
    {1.345f, 0.158f, 0.094f, 0.002f},
    {1.372f, 0.146f, 0.086f, 0.005f},
    {1.392f, 0.118f, 0.074f, 0.008f},
    {1.408f, 0.080f, 0.060f, 0.011f},
    {1.425f, 0.047f, 0.047f, 0.013f},
    {1.46f, 0.041f, 0.043f, 0.014f},
    {1.51f, 0.040f, 0.041f, 0.014f},
}};

float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                 (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

ProfileKey ProfileAtKey(float k) {
  const int n = static_cast<int>(kProfile.size());
  k = std::clamp(k, 0.0f, static_cast<float>(n - 1));
  int i = std::min(n - 2, static_cast<int>(k));
  float f = k - static_cast<float>(i);
  auto at = [&](int j) { return kProfile[static_cast<std::size_t>(std::clamp(j, 0, n - 1))]; };
  ProfileKey a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
  return {CatmullRom(a.y, b.y, c.y, d.y, f), CatmullRom(a.w, b.w, c.w, d.w, f),
          CatmullRom(a.d, b.d, c.d, d.d, f), CatmullRom(a.zc, b.zc, c.zc, d.zc, f)};
}

// The profile resampled by arc length: t in 0..1 -> key parameter.
struct ArcTable {
  std::vector<float> key;  // key parameter at evenly spaced arc lengths
  ArcTable() {
    const int dense = 2000;
    const float last = static_cast<float>(kProfile.size() - 1);
    std::vector<float> s(dense + 1, 0.0f), k(dense + 1, 0.0f);
    ProfileKey prev = ProfileAtKey(0);
    for (int i = 1; i <= dense; ++i) {
      k[static_cast<std::size_t>(i)] = last * static_cast<float>(i) / dense;
      ProfileKey p = ProfileAtKey(k[static_cast<std::size_t>(i)]);
      float dr = 0.5f * ((p.w + p.d) - (prev.w + prev.d));
      s[static_cast<std::size_t>(i)] =
          s[static_cast<std::size_t>(i - 1)] + std::sqrt(dr * dr + (p.y - prev.y) * (p.y - prev.y));
      prev = p;
    }
    const int out = 1024;
    key.resize(out + 1);
    std::size_t j = 0;
    for (int i = 0; i <= out; ++i) {
      float target = s.back() * static_cast<float>(i) / out;
      while (j + 1 < s.size() && s[j + 1] < target) ++j;
      float span = j + 1 < s.size() ? s[j + 1] - s[j] : 1.0f;
      float f = span > 0 ? std::clamp((target - s[j]) / span, 0.0f, 1.0f) : 0.0f;
      key[static_cast<std::size_t>(i)] = k[j] + (j + 1 < k.size() ? (k[j + 1] - k[j]) * f : 0.0f);
    }
  }
  float KeyAt(float t) const {
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(key.size() - 1);
    auto i = std::min(key.size() - 2, static_cast<std::size_t>(x));
    float f = x - static_cast<float>(i);
    return key[i] + (key[i + 1] - key[i]) * f;
  }
};

const ArcTable& Arc() {
  static const ArcTable table;
  return table;
}

float Smooth01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

float SignedPow(float v, float e) {
  return (v < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(v), e);
}

// ---- arms
struct ArmKey {
  glm::vec3 p;
  float r;
};
constexpr std::array<ArmKey, 7> kArm{{
    {{0.105f, 1.350f, 0.006f}, 0.036f},
    {{0.150f, 1.330f, 0.006f}, 0.039f},
    {{0.178f, 1.215f, 0.010f}, 0.035f},
    {{0.190f, 1.080f, 0.004f}, 0.031f},
    {{0.182f, 1.036f, -0.070f}, 0.028f},
    {{0.166f, 1.028f, -0.170f}, 0.025f},
    {{0.150f, 1.024f, -0.255f}, 0.022f},
}};

// The arm's radius along it: a round shoulder, the upper arm, a slimmer elbow where it bends
// onto the table, the fuller forearm and a narrow wrist.
float ArmRadius(float a) {
  auto bump = [a](float at, float width) {
    float q = (a - at) / width;
    return std::exp(-q * q);
  };
  float r = 0.0315f - 0.0110f * std::pow(std::clamp(a, 0.0f, 1.0f), 1.6f);
  r += 0.0055f * bump(0.08f, 0.12f);  // shoulder
  r += 0.0012f * bump(0.30f, 0.1f);   // upper arm
  r -= 0.0030f * bump(0.50f, 0.07f);  // elbow
  r += 0.0022f * bump(0.66f, 0.1f);   // forearm
  r -= 0.0016f * bump(0.97f, 0.06f);  // wrist
  return r;
}

// The forearm's height over its width at the wrist.
constexpr float kWristFlatness = 0.7f;

struct ArmFrame {
  glm::vec3 c, n, b;
  float r;
};

struct ArmTable {
  std::vector<ArmFrame> frames;
  ArmTable() {
    const int n = 160;
    const int keys = static_cast<int>(kArm.size());
    auto key = [&](int j) { return kArm[static_cast<std::size_t>(std::clamp(j, 0, keys - 1))]; };
    auto eval = [&](float a) {
      float k = a * static_cast<float>(keys - 1);
      int i = std::min(keys - 2, static_cast<int>(k));
      float f = k - static_cast<float>(i);
      ArmKey p0 = key(i - 1), p1 = key(i), p2 = key(i + 1), p3 = key(i + 2);
      glm::vec3 c(CatmullRom(p0.p.x, p1.p.x, p2.p.x, p3.p.x, f),
                  CatmullRom(p0.p.y, p1.p.y, p2.p.y, p3.p.y, f),
                  CatmullRom(p0.p.z, p1.p.z, p2.p.z, p3.p.z, f));
      return std::pair<glm::vec3, float>(c, ArmRadius(a));
    };
    glm::vec3 normal(1, 0, 0);
    for (int i = 0; i <= n; ++i) {
      float a = static_cast<float>(i) / n;
      auto [c, r] = eval(a);
      glm::vec3 ahead = eval(std::min(1.0f, a + 0.002f)).first;
      glm::vec3 behind = eval(std::max(0.0f, a - 0.002f)).first;
      glm::vec3 t = glm::normalize(ahead - behind);
      // Parallel transport of the normal along the curve.
      normal = glm::normalize(normal - t * glm::dot(normal, t));
      frames.push_back({c, normal, glm::cross(t, normal), r});
    }
  }
};

const ArmTable& Arm() {
  static const ArmTable table;
  return table;
}

glm::vec4 ArmIsland(int side) {
  return side == 0 ? glm::vec4(0.51f, kArmV0, 0.99f, kArmV1)
                   : glm::vec4(0.01f, kArmV0, 0.49f, kArmV1);
}

}  // namespace

glm::vec3 TorsoPoint(float phi, float t) {
  ProfileKey k = ProfileAtKey(Arc().KeyAt(t));
  float e = 2.0f / kSuper;
  return {k.w * SignedPow(std::sin(phi), e), k.y, k.zc - k.d * SignedPow(std::cos(phi), e)};
}

glm::vec3 TorsoNormal(float phi, float t) {
  const float e = 0.003f;
  glm::vec3 dp = TorsoPoint(phi + e, t) - TorsoPoint(phi - e, t);
  glm::vec3 dt = TorsoPoint(phi, std::min(1.0f, t + e)) - TorsoPoint(phi, std::max(0.0f, t - e));
  glm::vec3 n = glm::cross(dp, dt);
  float len = glm::length(n);
  if (len < 1e-12f) return {std::sin(phi), 0, -std::cos(phi)};
  n /= len;
  if (glm::dot(n, glm::vec3(std::sin(phi), 0, -std::cos(phi))) < 0) n = -n;
  return n;
}

glm::vec2 TorsoUv(float phi, float t) {
  return {0.5f + phi / (2 * kPi), t * kTorsoVMax};
}

glm::vec2 TorsoParamsAtUv(glm::vec2 uv) {
  return {(uv.x - 0.5f) * 2 * kPi, std::clamp(uv.y / kTorsoVMax, 0.0f, 1.0f)};
}

glm::vec2 TorsoParamsAtChest(glm::vec2 xy) {
  // y grows with t: bisect for the ring, then solve the cross-section for the angle.
  float lo = 0, hi = 1;
  for (int i = 0; i < 30; ++i) {
    float mid = 0.5f * (lo + hi);
    if (TorsoPoint(0, mid).y < xy.y)
      lo = mid;
    else
      hi = mid;
  }
  float t = 0.5f * (lo + hi);
  ProfileKey k = ProfileAtKey(Arc().KeyAt(t));
  float s = std::clamp(xy.x / k.w, -1.0f, 1.0f);
  float sinPhi = SignedPow(s, kSuper / 2.0f);
  return {std::asin(std::clamp(sinPhi, -1.0f, 1.0f)), t};
}

glm::vec2 TorsoUvAtChest(glm::vec2 xy) {
  glm::vec2 p = TorsoParamsAtChest(xy);
  return TorsoUv(p.x, p.y);
}

float FrontnessOfTorso(float phi) {
  float c = std::cos(phi);
  return std::clamp((c - 0.1f) / 0.5f, 0.0f, 1.0f);
}

glm::vec3 ArmPoint(int side, float a, float b) {
  const auto& f = Arm().frames;
  float x = std::clamp(a, 0.0f, 1.0f) * static_cast<float>(f.size() - 1);
  auto i = std::min(f.size() - 2, static_cast<std::size_t>(x));
  float w = x - static_cast<float>(i);
  const ArmFrame &p = f[i], &q = f[i + 1];
  glm::vec3 c = p.c + (q.c - p.c) * w;
  glm::vec3 n = glm::normalize(p.n + (q.n - p.n) * w);
  glm::vec3 bn = glm::normalize(p.b + (q.b - p.b) * w);
  float r = p.r + (q.r - p.r) * w;
  float ang = b * 2 * kPi;
  glm::vec3 offset = (n * std::cos(ang) + bn * std::sin(ang)) * r;
  // The forearm flattens towards the wrist, as forearms do.
  offset.y *= 1.0f - (1.0f - kWristFlatness) * Smooth01((a - 0.7f) / 0.3f);
  glm::vec3 point = c + offset;
  if (side == 1) point.x = -point.x;
  return point;
}

glm::vec2 ArmUv(int side, float a, float b) {
  glm::vec4 isl = ArmIsland(side);
  return {isl.x + b * (isl.z - isl.x), isl.y + a * (isl.w - isl.y)};
}

namespace {

// The hand lies palm down on the table: its frame has the fingers' direction FORWARD, UP and
// OUTWARD (away from the body's middle), for the left hand; the right hand is its mirror.
struct HandFrame {
  glm::vec3 origin{0.147f, 1.0107f, -0.262f};  // the middle of the wrist end of the palm
  glm::vec3 forward = glm::normalize(glm::vec3(-0.18f, 0.0f, -0.98f));
  glm::vec3 up{0, 1, 0};
  glm::vec3 outward = glm::normalize(
      glm::cross(glm::normalize(glm::vec3(-0.18f, 0.0f, -0.98f)), glm::vec3(0, 1, 0)));
  glm::vec3 At(glm::vec3 local) const {
    return origin + outward * local.x + up * local.y + forward * local.z;
  }
};

constexpr float kPalmLength = 0.046f;

struct FingerKey {
  float x, z;    // root, hand-local
  float length;  // root to tip
  float radius;
  float spread;  // radians, outward
};

// Index, middle, ring, little finger, thumb.
constexpr std::array<FingerKey, kFingerCount> kFingers{{
    {-0.0150f, 0.037f, 0.036f, 0.0050f, -0.05f},
    {-0.0050f, 0.039f, 0.040f, 0.0052f, -0.01f},
    {0.0048f, 0.038f, 0.037f, 0.0049f, 0.04f},
    {0.0140f, 0.034f, 0.029f, 0.0043f, 0.10f},
    {-0.0180f, 0.012f, 0.030f, 0.0060f, -0.52f},
}};

glm::vec3 Mirror(int side, glm::vec3 p) {
  if (side == 1) p.x = -p.x;
  return p;
}

}  // namespace

glm::vec3 HandPoint(int side, float b, float c) {
  // The palm: a rounded slab, wider at the knuckles, closed at the fingers' end. Its wrist end is
  // a sleeve that starts round the arm's last ring, a little behind it and a hair wider, so the
  // forearm runs into the back of the hand with no edge showing.
  const HandFrame h;
  c = std::clamp(c, 0.0f, 1.0f);
  float ang = b * 2 * kPi;
  float close = c < 0.5f ? 1.0f : std::pow(std::max(0.0f, std::sin(kPi * c)), 0.45f);
  float halfWidth = (0.0195f + 0.0045f * c) * close;
  float halfHeight = (0.0088f - 0.0012f * c) * close;
  float ca = std::cos(ang), sa = std::sin(ang);
  // A superellipse section: flat top and bottom, round sides.
  float ex = (ca < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(ca), 0.7f);
  float ey = (sa < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(sa), 0.7f);
  // The back of the hand rises a little towards the wrist.
  glm::vec3 palm(halfWidth * ex, 0.0012f * (1.0f - c) + halfHeight * ey, -0.006f + kPalmLength * c);
  const ArmFrame& end = Arm().frames.back();
  glm::vec3 wrist = end.c - h.origin;
  wrist = {glm::dot(wrist, h.outward), glm::dot(wrist, h.up), glm::dot(wrist, h.forward)};
  const float r = end.r * 1.02f;
  glm::vec3 ring = wrist + glm::vec3(ca * r, sa * r * kWristFlatness, -0.005f);
  return Mirror(side, h.At(glm::mix(ring, palm, Smooth01(c / 0.45f))));
}

glm::vec2 HandUv(int side, float b, float c) {
  glm::vec4 isl = ArmIsland(side);
  return {isl.x + b * (isl.z - isl.x), kHandV0 + c * 0.8f * (kHandV1 - kHandV0)};
}

glm::vec3 FingerPoint(int side, int finger, float b, float c) {
  const HandFrame h;
  const FingerKey& k = kFingers[static_cast<std::size_t>(std::clamp(finger, 0, kFingerCount - 1))];
  const bool thumb = finger == kFingerCount - 1;
  c = std::clamp(c, 0.0f, 1.0f);
  // Along the finger: its straight part, then a round tip over the last radius of its length.
  const float straight = k.length - k.radius;
  const float tipStart = straight / k.length;
  float along, radius;
  if (c <= tipStart) {
    along = c * k.length;
    radius = k.radius * (1.0f - 0.12f * c / tipStart);
  } else {
    float phi = (c - tipStart) / (1.0f - tipStart) * kPi * 0.5f;
    float r = k.radius * 0.88f;
    along = straight + r * std::sin(phi);
    radius = r * std::cos(phi);
  }
  // The finger runs forward (the thumb inward too), curving down onto the table.
  glm::vec3 dir(std::sin(k.spread), 0.0f, std::cos(k.spread));
  glm::vec3 side2(dir.z, 0.0f, -dir.x);  // outward of the finger
  float t = along / k.length;
  float restY = kTableTopY + k.radius * 0.95f - h.origin.y;
  float rootY = thumb ? -0.002f : 0.0015f;
  float y = rootY + (restY - rootY) * std::sin(std::min(1.0f, t * 1.3f) * kPi * 0.5f);
  glm::vec3 centre = glm::vec3(k.x, y, k.z) + dir * along;
  float ang = b * 2 * kPi;
  // Fingers are a little wider than deep.
  glm::vec3 local = centre + side2 * (std::cos(ang) * radius * 1.05f) +
                    glm::vec3(0, 1, 0) * (std::sin(ang) * radius * 0.88f);
  return Mirror(side, h.At(local));
}

glm::vec2 FingerUv(int side, float b, float c) {
  glm::vec4 isl = ArmIsland(side);
  return {isl.x + b * (isl.z - isl.x), kHandV0 + c * (kHandV1 - kHandV0)};
}

}  // namespace content::character
