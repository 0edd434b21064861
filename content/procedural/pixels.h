// A small toolkit for procedural textures: a float RGBA canvas with source-over blending, signed
// distance shapes (circles, boxes, capsules, hearts, stars) drawn with soft anti-aliased edges,
// deterministic value noise and colour helpers. Colours are sRGB values in 0..1, as the renderer
// expects them. Nothing here is random in the run-to-run sense: the same calls give the same
// pixels on every machine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace content {

// 0xRRGGBB as a colour with alpha A (inline: art code calls it a pixel with constant colours).
inline glm::vec4 Hex(std::uint32_t rgb, float a = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          a};
}
inline glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}
// Colour with its alpha replaced.
inline glm::vec4 WithAlpha(glm::vec4 c, float a) {
  c.a = a;
  return c;
}
inline float Clamp01(float x) {
  return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}
inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// std::fmod(x, 1.0f), without the library call for x above zero and below 2^24: there
// x - floor(x) is exact, as fmod's result always is, so the two agree to the bit (zeros,
// negatives, larger values, infinities and NaN go to fmod itself).
inline float FmodOne(float x) {
  return x > 0.0f && x < 16777216.0f ? x - std::floor(x) : std::fmod(x, 1.0f);
}

// Signed distances (negative inside), in whatever unit P is given.
float SdCircle(glm::vec2 p, float r);
float SdEllipse(glm::vec2 p, glm::vec2 radii);  // approximate, good near the edge
float SdBox(glm::vec2 p, glm::vec2 half);
float SdRoundedBox(glm::vec2 p, glm::vec2 half, float radius);
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);  // distance to the segment (>= 0)
// A heart whose bounding height is about 2 * size, centred on the origin, point down.
float SdHeart(glm::vec2 p, float size);
// A triangle with corners A, B, C (either winding).
float SdTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// A star with N points, outer radius R and inner radius RI.
float SdStar(glm::vec2 p, float r, float ri, int n);

// Coverage 0..1 of a shape at signed distance D with an edge AA units wide.
inline float Coverage(float d, float aa) {
  return Clamp01(0.5f - d / aa);
}

// Value noise in about [0, 1], smooth, with integer lattice spacing 1; SEED picks the pattern.
float ValueNoise(glm::vec2 p, std::uint32_t seed);
// Fractal sum of OCTAVES value-noise layers, about [0, 1].
float Fbm(glm::vec2 p, std::uint32_t seed, int octaves = 4);
// A hash of integer coordinates to [0, 1).
float Hash01(int x, int y, std::uint32_t seed);

// Calls F(x, y, uv) for every texel of a WIDTH x HEIGHT image; uv is the texel centre in 0..1
// (row 0 at v near 0).
template <class F>
void ForEachTexel(int width, int height, F&& f) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      f(x, y,
        glm::vec2((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
}

// The shapes any canvas of float colours can be drawn with: CANVAS gives width(), height(),
// the rows [firstRow(), endRow()) it holds and At(x, y), a pixel's colour to read and write.
// Shapes are in pixel coordinates (centre, sizes in pixels) and only the pixels a shape reaches
// inside those rows are asked for: a shape drawn on each band of rows of an image in turn gives
// every pixel what it gets when drawn on the whole image.
template <class Canvas>
class CanvasShapes {
 public:
  // Source-over blend of C (its alpha times COVERAGE) onto the pixel.
  void Blend(int x, int y, const glm::vec4& c, float coverage = 1.0f) {
    if (x < 0 || y < self().firstRow() || x >= self().width() || y >= self().endRow()) return;
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    glm::vec4& d = self().At(x, y);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1 - a)) / outA;
    d = glm::vec4(rgb, outA);
  }

  // Draws a shape given as a signed distance in pixel units over the pixel box [lo, hi].
  template <class Sdf>
  void DrawSdf(glm::vec2 lo, glm::vec2 hi, const glm::vec4& c, Sdf&& sdf, float aa = 1.0f) {
    int x0 = std::max(0, static_cast<int>(lo.x) - 2);
    int y0 = std::max(self().firstRow(), static_cast<int>(lo.y) - 2);
    int x1 = std::min(self().width() - 1, static_cast<int>(hi.x) + 2);
    int y1 = std::min(self().endRow() - 1, static_cast<int>(hi.y) + 2);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float cov = Coverage(
            sdf(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), aa);
        if (cov > 0.0f) Blend(x, y, c, cov);
      }
  }
  void Disc(glm::vec2 center, float radius, const glm::vec4& c, float soft = 1.0f) {
    DrawSdf(
        center - glm::vec2(radius + soft), center + glm::vec2(radius + soft), c,
        [&](glm::vec2 p) { return SdCircle(p - center, radius); }, soft);
  }
  void Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& c) {
    float outer = radius + thickness * 0.5f;
    DrawSdf(center - glm::vec2(outer + 1), center + glm::vec2(outer + 1), c, [&](glm::vec2 p) {
      return std::fabs(SdCircle(p - center, radius)) - thickness * 0.5f;
    });
  }
  void RoundedRect(glm::vec2 center, glm::vec2 half, float radius, const glm::vec4& c,
                   float soft = 1.0f) {
    DrawSdf(
        center - half - glm::vec2(soft), center + half + glm::vec2(soft), c,
        [&](glm::vec2 p) { return SdRoundedBox(p - center, half, radius); }, soft);
  }
  void Line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c) {
    // A texel it covers at all lies within half the width and half a texel of the segment.
    const glm::vec2 reach(width * 0.5f + 1.0f);
    glm::vec2 lo = glm::min(a, b) - reach, hi = glm::max(a, b) + reach;
    DrawSdf(lo, hi, c, [&](glm::vec2 p) { return SdSegment(p, a, b) - width * 0.5f; });
  }
  void Heart(glm::vec2 center, float size, const glm::vec4& c, float soft = 1.0f) {
    DrawSdf(
        center - glm::vec2(size * 1.3f), center + glm::vec2(size * 1.3f), c,
        [&](glm::vec2 p) { return SdHeart(p - center, size); }, soft);
  }
  void Star(glm::vec2 center, float r, float ri, int points, const glm::vec4& c) {
    DrawSdf(center - glm::vec2(r + 1), center + glm::vec2(r + 1), c,
            [&](glm::vec2 p) { return SdStar(p - center, r, ri, points); });
  }
  // A soft round glow whose alpha falls off from the centre to RADIUS.
  void Glow(glm::vec2 center, float radius, const glm::vec4& c) {
    int x0 = std::max(0, static_cast<int>(center.x - radius));
    int x1 = std::min(self().width() - 1, static_cast<int>(center.x + radius));
    int y0 = std::max(self().firstRow(), static_cast<int>(center.y - radius));
    int y1 = std::min(self().endRow() - 1, static_cast<int>(center.y + radius));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d =
            glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) -
                        center) /
            radius;
        if (d >= 1) continue;
        float k = (1 - d) * (1 - d);
        Blend(x, y, c, k);
      }
  }

 private:
  Canvas& self() { return static_cast<Canvas&>(*this); }
};

// A whole image of float colours held at once.
class PixelCanvas : public CanvasShapes<PixelCanvas> {
 public:
  PixelCanvas(int width, int height, glm::vec4 fill = glm::vec4(0.0f));

  int width() const { return _width; }
  int height() const { return _height; }
  int firstRow() const { return 0; }
  int endRow() const { return _height; }
  glm::vec4& At(int x, int y) { return _pixels[Index(x, y)]; }
  const glm::vec4& At(int x, int y) const { return _pixels[Index(x, y)]; }

  // Calls F(x, y, uv) for every pixel; uv is the pixel centre in 0..1 (row 0 at v near 0).
  template <class F>
  void ForEach(F&& f) {
    ForEachTexel(_width, _height, f);
  }

  void Fill(const glm::vec4& c);
  void VerticalGradient(const glm::vec4& bottom, const glm::vec4& top);

  // An RGBA8 texture of the canvas (alpha kept). Row 0 of the canvas is the texture's row 0.
  gs::TexturePtr ToTexture(std::string name, bool repeat = false) const;
  // Copies the pixels into an existing texture of the same size and marks it all dirty.
  void CopyInto(gs::Texture& texture) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }
  int _width;
  int _height;
  std::vector<glm::vec4> _pixels;
};

inline gs::Rgba8 ToRgba8(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace content
