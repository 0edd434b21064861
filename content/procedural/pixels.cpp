// Procedural texture toolkit: canvas, shapes and noise.
#include "content/procedural/pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

float SdCircle(glm::vec2 p, float r) {
  return glm::length(p) - r;
}

// Scales the normalised radius by the smaller half-axis, so it is exact along that axis and too
// short along the longer one: with radii (4, 2), the point (6, 0) gives 1 where the true distance
// is 2. Neither radius may be zero.
float SdEllipse(glm::vec2 p, glm::vec2 radii) {
  float k = glm::length(p / radii);
  return (k - 1.0f) * std::min(radii.x, radii.y);
}

float SdBox(glm::vec2 p, glm::vec2 half) {
  glm::vec2 d = glm::abs(p) - half;
  // The first term measures outside the box, the second inside, and one of them is always zero.
  // With half = (2, 2), the point (5, 6) gives 5 and (1, 0) gives -1.
  return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float SdRoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
  // Keeps the inner box from getting a negative size; a radius that is too large gives a capsule
  // or a circle.
  radius = std::min(radius, std::min(half.x, half.y));
  return SdBox(p, half - glm::vec2(radius)) - radius;
}

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  // Clamping makes points beyond an end measure to that end. A segment of no length measures to A,
  // without dividing by zero.
  float h = len2 > 0 ? Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
  return glm::length(pa - ba * h);
}

float SdHeart(glm::vec2 q, float size) {
  // The classic two-arc heart spans about 1.06 units from its point (at the origin) upward.
  float unit = 2.0f * size / 1.06f;
  // Moves the heart's point to the origin of the unit shape: for size 53 the unit is 100, and q =
  // (0, -53) becomes (0, 0).
  glm::vec2 p = q / unit + glm::vec2(0.0f, 0.53f);
  p.x = std::fabs(p.x);
  auto dot2 = [](glm::vec2 v) { return glm::dot(v, v); };
  float d;
  if (p.y + p.x > 1.0f) {
    d = std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
  } else {
    // Below the arc the nearest outline is either the notch at (0, 1) or the diagonal side x = y,
    // where (m, m) is the closest point.
    float m = 0.5f * std::max(p.x + p.y, 0.0f);
    d = std::sqrt(std::min(dot2(p - glm::vec2(0.0f, 1.0f)), dot2(p - glm::vec2(m)))) *
        (p.x - p.y > 0 ? 1.0f : -1.0f);
  }
  // Back to the caller's units, which the edge softening in DrawSdf relies on.
  return d * unit;
}

float SdTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  float d = std::min({SdSegment(p, a, b), SdSegment(p, b, c), SdSegment(p, c, a)});
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  float s1 = cross(b - a, p - a), s2 = cross(c - b, p - b), s3 = cross(a - c, p - c);
  // Accepting all signs positive or all negative makes either winding work.
  bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  return inside ? -d : d;
}

float SdStar(glm::vec2 p, float r, float ri, int n) {
  // Distance to the star polygon (alternating outer and inner corners).
  const float pi = std::numbers::pi_v<float>;
  float sector = pi / static_cast<float>(n);
  float a = std::atan2(p.x, p.y);
  float len = glm::length(p);
  // Fold into one half-sector: the outer corner at angle 0, the inner at angle `sector`.
  float b = std::fmod(a + 2.0f * pi * 4.0f, 2.0f * sector);
  if (b > sector) b = 2.0f * sector - b;
  glm::vec2 q(len * std::sin(b), len * std::cos(b));
  glm::vec2 outer(0.0f, r), inner(ri * std::sin(sector), ri * std::cos(sector));
  float d = SdSegment(q, outer, inner);
  // Inside when q lies on the centre's side of the edge outer->inner.
  glm::vec2 e = inner - outer;
  float side = e.x * (q.y - outer.y) - e.y * (q.x - outer.x);
  return side < 0 ? -d : d;
}

float Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the largest result stays below 1 instead of rounding up to it.
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float ValueNoise(glm::vec2 p, std::uint32_t seed) {
  // Floor, not truncation, keeps cells continuous below zero: -0.25 lies in cell -1 at 0.75.
  float fx = std::floor(p.x), fy = std::floor(p.y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = p.x - fx, ty = p.y - fy;
  // The easing has zero slope at both ends, so neighbouring cells meet without a crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(glm::vec2 p, std::uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(p, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
    norm += amp;
    amp *= 0.5f;
    // With a factor of exactly 2, every lattice point of one octave would fall on one of the next.
    p *= 2.03f;
  }
  // Dividing by the summed weights (0.9375 for 4 octaves) restores the range; OCTAVES must be at
  // least 1.
  return sum / norm;
}

PixelCanvas::PixelCanvas(int width, int height, glm::vec4 fill)
    : _width(width),
      _height(height),
      _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void PixelCanvas::Fill(const glm::vec4& c) {
  std::fill(_pixels.begin(), _pixels.end(), c);
}

void PixelCanvas::VerticalGradient(const glm::vec4& bottom, const glm::vec4& top) {
  for (int y = 0; y < _height; ++y) {
    // Sampled at row centres, so 4 rows use 0.125 to 0.875 and neither end colour appears unmixed.
    float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(_height);
    glm::vec4 c = Mix(bottom, top, t);
    for (int x = 0; x < _width; ++x) _pixels[Index(x, y)] = c;
  }
}

gs::TexturePtr PixelCanvas::ToTexture(std::string name, bool repeat) const {
  auto t = std::make_shared<gs::Texture>(std::move(name), _width, _height);
  t->repeat = repeat;
  CopyInto(*t);
  return t;
}

void PixelCanvas::CopyInto(gs::Texture& texture) const {
  auto& px = texture.pixels();
  // Guards the bounds only. Pixels are copied by running index, so a texture of another width
  // would get its rows shifted.
  std::size_t n = std::min(px.size(), _pixels.size());
  for (std::size_t i = 0; i < n; ++i) px[i] = ToRgba8(_pixels[i]);
  texture.MarkAllDirty();
}

}  // namespace content
