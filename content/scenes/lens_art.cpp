// The lens stage's procedural art.
#include "content/scenes/lens_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/art/paint_colors.h"
#include "content/procedural/pixels.h"
#include "content/procedural/recent_cache.h"

namespace content::lens_art {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

glm::vec4 LensColor(glam::LensEnum lens) {
  switch (lens) {
    case glam::LensEnum::Brown:
      return *NamedColor("Brown");
    case glam::LensEnum::Blue:
      return *NamedColor("Blue");
    case glam::LensEnum::Grey:
      return glm::vec4(0.55f, 0.6f, 0.66f, 1.0f);
    case glam::LensEnum::Turquoise:
      return *NamedColor("Teal");
    case glam::LensEnum::Yellow:
      return *NamedColor("Yellow");
    case glam::LensEnum::Purple:
      return *NamedColor("Purple");
    case glam::LensEnum::Scary:
      return *NamedColor("Red");
  }
  return glm::vec4(1.0f);
}

gs::MeshPtr LensCapMesh(float radius, float sag) {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "LensCap";
  const int rings = 10, segments = 40;
  // Centre vertex, then RINGS rings of SEGMENTS + 1 vertices (the seam repeats for the UVs).
  m->positions.emplace_back(0.0f, 0.0f, 0.0f);
  m->normals.emplace_back(0.0f, 1.0f, 0.0f);
  m->uvs.emplace_back(0.5f, 0.5f);
  // The bowl is a piece of a sphere of radius R whose lowest point is the origin.
  const float sphere = (radius * radius + sag * sag) / (2.0f * sag);
  for (int r = 1; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    float rho = radius * t;
    float y = sphere - std::sqrt(std::max(0.0f, sphere * sphere - rho * rho));
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / segments * 2.0f * kPi;
      glm::vec3 p(rho * std::cos(a), y, rho * std::sin(a));
      m->positions.push_back(p);
      m->normals.push_back(glm::normalize(glm::vec3(0.0f, sphere, 0.0f) - p));
      m->uvs.emplace_back(0.5f + 0.5f * t * std::cos(a), 0.5f + 0.5f * t * std::sin(a));
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    m->indices.insert(m->indices.end(), {0u, 1 + s + 1, 1 + s});
  for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = 1 + r * row + s, b = a + 1, c = a + row, d = c + 1;
      m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

namespace {

constexpr int kLensSize = 128;

// What every lens works out alike at a texel of its print: where the texel lies (its distance
// from the centre and its angle) and the noisy terms of the iris's fibres, its flecks and the
// shine, none of which depend on the lens's colour.
struct LensTexel {
  glm::vec2 d;   // -1..1 across the lens
  float r, a;    // the distance from the centre and the angle
  float fibres;  // the brightness of the iris's fibres
  float flecks;  // how much of the lighter flecks show
  float shine;   // the crescent of light on the clear film
};

std::vector<LensTexel> LensTexels() {
  std::vector<LensTexel> texels;
  texels.reserve(static_cast<std::size_t>(kLensSize) * kLensSize);
  ForEachTexel(kLensSize, kLensSize, [&](int, int, glm::vec2 uv) {
    LensTexel& l = texels.emplace_back();
    l.d = (uv - glm::vec2(0.5f)) * 2.0f;
    l.r = glm::length(l.d);
    l.a = std::atan2(l.d.y, l.d.x);
    const float t = l.r / 0.80f;
    l.fibres = 0.78f + 0.22f * ValueNoise({l.a * 9.0f, t * 4.0f}, 11u) +
               0.1f * std::sin(l.a * 34.0f + 3.0f * ValueNoise({t * 3.0f, l.a}, 5u));
    l.flecks = Smoothstep(0.55f, 0.0f, std::fabs(t - 0.42f)) *
               Smoothstep(0.6f, 1.0f, ValueNoise({l.a * 6.0f, 0.5f}, 3u));
    const glm::vec2 h = l.d - glm::vec2(-0.34f, 0.38f);
    l.shine = Coverage(glm::length(h / glm::vec2(0.36f, 0.17f)) - 1.0f, 0.12f);
  });
  return texels;
}

}  // namespace

gs::TexturePtr LensTexture(glam::LensEnum lens) {
  static std::map<int, gs::TexturePtr> cache;
  // The shared terms, from the first lens drawn until every lens has been (450 kB).
  static std::vector<LensTexel> shared;
  auto& slot = cache[static_cast<int>(lens)];
  if (slot) return slot;
  if (shared.empty()) shared = LensTexels();
  const bool scary = lens == glam::LensEnum::Scary;
  const glm::vec4 iris = LensColor(lens);
  PixelCanvas c(kLensSize, kLensSize, glm::vec4(0.0f));
  const LensTexel* texel = shared.data();
  for (int y = 0; y < kLensSize; ++y)
    for (int x = 0; x < kLensSize; ++x, ++texel) {
      const glm::vec2 d = texel->d;
      const float r = texel->r, a = texel->a;
      // The clear rim of the lens: a faint cool tint, brighter at the very edge.
      glm::vec4 col(0.86f, 0.93f, 1.0f, 0.28f + 0.35f * Smoothstep(0.86f, 0.99f, r));
      const float irisOut = 0.80f, pupil = scary ? 0.0f : 0.27f;
      if (r < irisOut + 0.02f) {
        float t = r / irisOut;
        glm::vec4 inner = Mix(iris, Hex(0xFFFFFF), scary ? 0.1f : 0.4f);
        glm::vec4 ic = Mix(inner, iris, Smoothstep(0.25f, 0.75f, t));
        ic = glm::vec4(glm::vec3(ic) * texel->fibres, 0.93f);
        // A starburst of lighter flecks round the pupil and the dark limbal ring.
        ic = Mix(ic, Mix(iris, Hex(0xFFF6D8), 0.6f), 0.35f * texel->flecks);
        ic = Mix(ic, glm::vec4(glm::vec3(Mix(iris, Hex(0x000000), 0.75f)), 0.97f),
                 Smoothstep(0.8f, 0.97f, t));
        col = Mix(col, ic, Coverage(r - irisOut, 0.015f));
      }
      if (scary) {
        // Black spikes into the iris, a slit pupil and red veins over the clear rim.
        float spikes = 0.62f + 0.16f * std::fabs(std::sin(a * 7.0f)) +
                       0.08f * ValueNoise({a * 20.0f, 1.0f}, 9u);
        col = Mix(col, glm::vec4(0.05f, 0.0f, 0.02f, 0.97f),
                  Smoothstep(spikes, spikes + 0.06f, r) * (1.0f - Smoothstep(0.8f, 0.84f, r)));
        float slit = glm::length(d / glm::vec2(0.075f, 0.42f)) - 1.0f;
        col = Mix(col, glm::vec4(0.02f, 0.0f, 0.0f, 1.0f), Coverage(slit * 0.075f, 0.012f));
        float ring = Clamp01(1.0f - std::fabs(r - 0.3f) / 0.04f);
        col = Mix(col, glm::vec4(1.0f, 0.85f, 0.3f, 0.95f), 0.6f * ring);
        float vein = std::fabs(std::sin(a * 11.0f + 4.0f * Fbm(d * 3.0f, 21u)));
        float veins = Smoothstep(0.08f, 0.0f, vein) * Smoothstep(0.8f, 0.9f, r);
        col = Mix(col, glm::vec4(0.75f, 0.05f, 0.08f, 0.8f), veins);
      } else {
        col = Mix(col, glm::vec4(0.9f, 0.95f, 1.0f, 0.12f), Coverage(r - pupil, 0.02f));
      }
      // The shine: a crescent of light on the clear film.
      col = Mix(col, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), 0.55f * texel->shine);
      if (r > 0.995f) col.a = 0.0f;
      c.At(x, y) = col;
    }
  slot = c.ToTexture("Lens" + std::string(glam::NameOf(lens)));
  if (cache.size() == glam::MemberNames<glam::LensEnum>().size())
    std::vector<LensTexel>().swap(shared);
  return slot;
}

namespace {

using ColorKey = std::tuple<float, float, float, float>;

ColorKey KeyOf(glm::vec4 c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

gs::TexturePtr TrayTexture(glm::vec4 base) {
  // Kept for the latest few colours (64 KB each), so a level change finds its tray drawn.
  static RecentCache<ColorKey, gs::TexturePtr> kept(8);
  if (const gs::TexturePtr* hit = kept.Find(KeyOf(base))) return *hit;
  PixelCanvas c(128, 128, base);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    glm::vec2 d = (uv - glm::vec2(0.5f)) * 2.0f;
    float r = glm::length(d);
    glm::vec4 col = Mix(base, Hex(0xFFFFFF), 0.35f * (1.0f - Smoothstep(0.0f, 0.9f, r)));
    // A pearly shimmer and a glossy lip round the edge.
    col = Mix(col, Hex(0xF4E8FF), 0.25f * Fbm(uv * 6.0f, 4u));
    col = Mix(col, Mix(base, Hex(0x000000), 0.12f), Smoothstep(0.86f, 0.95f, r));
    col = Mix(col, Hex(0xFFFFFF), 0.6f * Clamp01(1.0f - std::fabs(r - 0.975f) / 0.02f));
    c.At(x, y) = col;
  });
  return kept.Put(KeyOf(base), c.ToTexture("LensTray"));
}

gs::TexturePtr WellTexture(glm::vec4 base) {
  PixelCanvas c(64, 64, base);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    float r = glm::length((uv - glm::vec2(0.5f)) * 2.0f);
    glm::vec4 col = Mix(Mix(base, Hex(0x000000), 0.18f), base, Smoothstep(0.2f, 0.95f, r));
    col = Mix(col, Hex(0xFFFFFF), 0.5f * Clamp01(1.0f - std::fabs(r - 0.93f) / 0.05f));
    c.At(x, y) = col;
  });
  return c.ToTexture("LensWell");
}

gs::TexturePtr EyeMarkTexture(glm::vec4 color) {
  // Kept for the latest two colours, as the trays are.
  static RecentCache<ColorKey, gs::TexturePtr> kept(2);
  if (const gs::TexturePtr* hit = kept.Find(KeyOf(color))) return *hit;
  PixelCanvas c(128, 128, glm::vec4(0.0f));
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    glm::vec2 d = (uv - glm::vec2(0.5f)) * 2.0f;
    float r = glm::length(d);
    float a = std::atan2(d.y, d.x);
    float dash = Smoothstep(-0.2f, 0.2f, std::sin(a * 12.0f));
    float ring = Coverage(std::fabs(r - 0.9f) - 0.035f, 0.02f) * dash;
    float glow = 0.22f * Smoothstep(1.0f, 0.7f, r) * Smoothstep(0.45f, 0.85f, r);
    c.At(x, y) = glm::vec4(glm::vec3(color), Clamp01(ring * 0.9f + glow));
  });
  return kept.Put(KeyOf(color), c.ToTexture("EyeMark"));
}

}  // namespace content::lens_art
