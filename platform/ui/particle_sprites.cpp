// The built-in particle looks, drawn once into small textures: a soft dot, a heart, a five-point
// star and a four-point sparkle (white, so the particle colour tints them).
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/particles.h"

namespace gs {
namespace {

constexpr int kSize = 64;

// Coverage 0..1 of a shape given as "inside(x, y)" on [-1, 1]^2, 4x4 supersampled.
TexturePtr Rasterise(const char* name, const std::function<float(float, float)>& coverage) {
  auto t = std::make_shared<Texture>(name, kSize, kSize, Rgba8{255, 255, 255, 0});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float sum = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          float u =
              ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / kSize) * 2 - 1;
          float v =
              ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / kSize) * 2 - 1;
          sum += coverage(u, v);
        }
      float a = std::clamp(sum / 16.0f, 0.0f, 1.0f);
      t->Set(x, y, Rgba8{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
    }
  t->MarkAllDirty();
  return t;
}

float Heart(float x, float y) {
  // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to fill the square (y up).
  x *= 1.25f;
  y = y * 1.25f + 0.15f;
  float a = x * x + y * y - 1.0f;
  return a * a * a - x * x * y * y * y <= 0.0f ? 1.0f : 0.0f;
}

float StarPoints(float x, float y, int points, float inner) {
  float r = std::sqrt(x * x + y * y);
  float a = std::atan2(x, y);  // 0 at the top
  float sector = 6.2831853f / static_cast<float>(points);
  float f = std::fmod(std::fabs(a) + sector * 0.5f, sector) / sector;  // 0..1 across a point
  float tip = std::fabs(f - 0.5f) * 2.0f;                              // 0 at the tip
  float edge = 0.95f * (1.0f - tip) + inner * tip;
  return r <= edge ? 1.0f : 0.0f;
}

}  // namespace

TexturePtr ParticleSpriteTexture(ParticleSprite sprite) {
  static TexturePtr dot, heart, star, sparkle;
  switch (sprite) {
    case ParticleSprite::Square:
      return nullptr;
    case ParticleSprite::Dot:
      if (!dot)
        dot = Rasterise("particle-dot", [](float x, float y) {
          float r = std::sqrt(x * x + y * y);
          return std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r, 0.0f, 1.0f) * 1.6f;
        });
      return dot;
    case ParticleSprite::Heart:
      if (!heart) heart = Rasterise("particle-heart", Heart);
      return heart;
    case ParticleSprite::Star:
      if (!star)
        star =
            Rasterise("particle-star", [](float x, float y) { return StarPoints(x, y, 5, 0.4f); });
      return star;
    case ParticleSprite::Sparkle:
      if (!sparkle)
        sparkle = Rasterise("particle-sparkle", [](float x, float y) {
          float core = StarPoints(x, y, 4, 0.18f);
          float r = std::sqrt(x * x + y * y);
          float glow = std::clamp(0.6f - r, 0.0f, 1.0f) * 0.8f;
          return std::max(core, glow);
        });
      return sparkle;
  }
  return nullptr;
}

}  // namespace gs
