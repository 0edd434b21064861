// Procedural art of the showcase. The face is drawn in front-view coordinates of the unit head
// (x right, y up, as the camera sees it), so every feature is placed where it shows.
#include "content/showcase/showcase_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/procedural/meshes.h"

namespace content::showcase {
namespace {

using gs::Mesh;
using gs::MeshPtr;
using gs::Rgba8;
using gs::Texture;
using gs::TexturePtr;

constexpr float kPi = std::numbers::pi_v<float>;

// The point of the unit head at (u, v); u = 0.5 faces the camera.
glm::vec3 HeadPoint(float u, float v) {
  float phi = v * kPi;
  float theta = (u - 0.5f) * 2.0f * kPi;
  return {std::sin(phi) * std::sin(theta), -std::cos(phi), -std::sin(phi) * std::cos(theta)};
}

float Gauss(glm::vec2 d, glm::vec2 sigma) {
  glm::vec2 q = d / sigma;
  return std::exp(-0.5f * glm::dot(q, q));
}

// Coverage of a shape from its signed distance (negative inside), with a soft edge of W.
float Cover(float d, float w = 0.006f) {
  return std::clamp(0.5f - d / w, 0.0f, 1.0f);
}

float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
  glm::vec2 q = (p - c) / r;
  return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 Rgb(int r, int g, int b) {
  return glm::vec3(r, g, b) / 255.0f;
}

// The colour of the head at surface point P (front-view x = p.x, y = p.y).
glm::vec3 FaceColor(glm::vec3 p, float theta, float phi) {
  glm::vec2 q(p.x, p.y);
  bool front = p.z < -0.25f;
  glm::vec3 c = Rgb(250, 218, 198);  // skin
  // A touch of warmth towards the edges of the face.
  c = Mix(c, Rgb(242, 196, 180), 0.5f * std::clamp(glm::length(q) - 0.4f, 0.0f, 1.0f));

  if (front) {
    for (float s : {-1.0f, 1.0f}) {
      // Blush.
      c = Mix(c, Rgb(246, 150, 160),
              0.45f * Gauss(q - glm::vec2(s * 0.45f, -0.14f), {0.09f, 0.07f}));
    }
    // Nose: a soft shadow and a tiny highlight.
    c = Mix(c, Rgb(224, 170, 155), 0.35f * Gauss(q - glm::vec2(0.02f, -0.15f), {0.035f, 0.02f}));

    // Lips: the mouth line smiles gently; the upper lip has a bow.
    float x = q.x;
    if (std::abs(x) < 0.2f) {
      float t = x / 0.16f;
      float line = -0.37f + 0.30f * x * x;
      float upper = -0.335f - 0.012f * std::cos(t * 2.0f * kPi) * (1.0f - t * t) + 0.24f * x * x;
      float lower = line - 0.06f * std::max(0.0f, 1.0f - t * t);
      float width = 0.16f;
      float inX = std::abs(x) - width;
      float dUpper = std::max({q.y - upper, line - q.y, inX});
      float dLower = std::max({lower - q.y, q.y - line, inX});
      c = Mix(c, Rgb(214, 88, 116), Cover(dUpper));
      glm::vec3 lowerLip = Mix(Rgb(228, 110, 134), Rgb(246, 168, 182),
                               Gauss(q - glm::vec2(0.02f, line - 0.03f), {0.05f, 0.012f}));
      c = Mix(c, lowerLip, Cover(dLower));
      c = Mix(c, Rgb(150, 48, 72),
              Cover(std::max(std::abs(q.y - line) - 0.005f, inX + 0.01f), 0.005f));
    }

    for (float s : {-1.0f, 1.0f}) {
      glm::vec2 eye(s * 0.32f, 0.09f);
      glm::vec2 local = q - eye;
      // Sclera, iris with a soft gradient, pupil and catch-lights.
      float sclera = Ellipse(q, eye, {0.145f, 0.1f});
      c = Mix(c, Rgb(252, 250, 252), Cover(sclera));
      glm::vec2 irisCentre = eye + glm::vec2(0.0f, -0.01f);
      float iris = glm::length(q - irisCentre) - 0.082f;
      glm::vec3 irisColor =
          Mix(Rgb(120, 70, 140), Rgb(60, 36, 84), (q.y - irisCentre.y + 0.08f) / 0.16f);
      c = Mix(c, irisColor, Cover(std::max(iris, sclera)));
      c = Mix(c, Rgb(30, 20, 40), Cover(std::max(glm::length(q - irisCentre) - 0.04f, sclera)));
      c = Mix(c, glm::vec3(1.0f),
              Cover(glm::length(q - irisCentre - glm::vec2(0.028f, 0.03f)) - 0.022f));
      c = Mix(c, glm::vec3(1.0f),
              0.8f * Cover(glm::length(q - irisCentre - glm::vec2(-0.025f, -0.035f)) - 0.01f));
      // Upper lash line along the top of the eye, with a small wing at the outer corner.
      float lid = std::abs(Ellipse(q, eye, {0.15f, 0.105f})) - 0.016f;
      lid = std::max(lid, -(local.y + 0.01f));
      float wingT = (s * local.x - 0.12f) / 0.07f;
      float wing = wingT > 0 && wingT < 1
                       ? std::abs(local.y - 0.02f - 0.05f * wingT) - 0.014f * (1.0f - wingT)
                       : 1.0f;
      c = Mix(c, Rgb(48, 28, 36), Cover(std::min(lid, wing)));
      // Brow.
      glm::vec2 b = q - glm::vec2(s * 0.33f, 0.31f);
      float browT = std::clamp(b.x * s / 0.16f, -1.0f, 1.0f);
      float browY = 0.03f - 0.05f * browT * browT;
      float brow = std::max(std::abs(b.y - browY) - 0.02f * (1.0f - 0.5f * (browT * 0.5f + 0.5f)),
                            std::abs(b.x) - 0.16f);
      c = Mix(c, Rgb(92, 56, 48), Cover(brow));
    }
  }

  // Hair: a wavy fringe over the forehead, and the whole back and sides of the head.
  float fringe = q.y - (0.43f - 0.2f * q.x * q.x + 0.03f * std::sin(q.x * 15.0f));
  // The lower edge of the hair runs from the temples down to the nape.
  float reach = std::clamp((p.z + 0.42f) / 0.75f, 0.0f, 1.0f);
  float edge = 0.02f - 0.6f * reach * reach * (3.0f - 2.0f * reach);
  float sides = std::min(p.z + 0.42f, q.y - edge);
  float hair = std::max(fringe, sides);
  if (hair > -0.02f) {
    float strands = 0.92f + 0.08f * std::sin(theta * 44.0f + phi * 5.0f);
    glm::vec3 h = Rgb(104, 60, 52) * strands;
    float shine = Gauss(glm::vec2(0.0f, q.y - 0.72f), {1.0f, 0.06f}) * (p.z < 0 ? 1.0f : 0.6f);
    h = Mix(h, Rgb(160, 100, 88), 0.35f * shine);
    c = Mix(c, h, Cover(-hair, 0.01f));
  }
  return c;
}

}  // namespace

MeshPtr MakeHeadMesh(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "ShowcaseHead";
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n = HeadPoint(u, v);
      m->positions.push_back(n);
      m->normals.push_back(n);
      m->uvs.emplace_back(u, v);
    }
  }
  auto idx = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = idx(r, s), b = idx(r, s + 1), c = idx(r + 1, s), d = idx(r + 1, s + 1);
      if (r != 0) m->indices.insert(m->indices.end(), {a, c, b});
      if (r != rings - 1) m->indices.insert(m->indices.end(), {b, c, d});
    }

  // Blend shapes, built from offsets in front-view coordinates.
  gs::BlendShape smile{"smile", {}, {}};
  gs::BlendShape puff{"puff", {}, {}};
  for (const glm::vec3& p : m->positions) {
    glm::vec3 ds(0.0f), dp(0.0f);
    if (p.z < 0) {
      glm::vec2 q(p.x, p.y);
      float facing = std::clamp(-p.z * 2.0f, 0.0f, 1.0f);
      for (float s : {-1.0f, 1.0f}) {
        float corner = Gauss(q - glm::vec2(s * 0.16f, -0.37f), {0.05f, 0.055f});
        ds += glm::vec3(s * 0.018f, 0.06f, -0.012f) * corner;
        float cheek = Gauss(q - glm::vec2(s * 0.42f, -0.14f), {0.11f, 0.1f});
        ds += (p * 0.035f + glm::vec3(0.0f, 0.02f, 0.0f)) * cheek;
        dp += p * (0.09f * Gauss(q - glm::vec2(s * 0.4f, -0.22f), {0.14f, 0.13f}));
      }
      ds += glm::vec3(0.0f, -0.012f, 0.0f) * Gauss(q - glm::vec2(0.0f, -0.41f), {0.07f, 0.035f});
      ds *= facing;
      dp *= facing;
    }
    smile.deltaPositions.push_back(ds);
    puff.deltaPositions.push_back(dp);
  }
  m->RecalculateNormals();  // seam-consistent normals for base and shapes alike
  for (gs::BlendShape* shape : {&smile, &puff}) {
    Mesh full = *m;
    for (std::size_t i = 0; i < full.positions.size(); ++i)
      full.positions[i] += shape->deltaPositions[i];
    full.RecalculateNormals();
    shape->deltaNormals.resize(full.normals.size());
    for (std::size_t i = 0; i < full.normals.size(); ++i)
      shape->deltaNormals[i] = full.normals[i] - m->normals[i];
  }
  m->blendShapes = {std::move(smile), std::move(puff)};
  m->Touch();
  return m;
}

TexturePtr MakeFaceTexture(int width, int height) {
  auto t = std::make_shared<Texture>("ShowcaseFace", width, height);
  t->repeat = true;
  auto& pixels = t->pixels();
  // 2x2 samples a texel keep the painted edges smooth.
  const float offsets[2] = {0.25f, 0.75f};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      glm::vec3 sum(0.0f);
      for (float oy : offsets)
        for (float ox : offsets) {
          float u = (static_cast<float>(x) + ox) / static_cast<float>(width);
          float v = (static_cast<float>(y) + oy) / static_cast<float>(height);
          sum += FaceColor(HeadPoint(u, v), (u - 0.5f) * 2.0f * kPi, v * kPi);
        }
      glm::vec3 c = glm::clamp(sum * 0.25f, 0.0f, 1.0f) * 255.0f + 0.5f;
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)] =
          Rgba8{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                static_cast<std::uint8_t>(c.b), 255};
    }
  t->MarkAllDirty();
  return t;
}

MeshPtr MakeGradientBackdrop(float width, float height, glm::vec4 bottom, glm::vec4 top) {
  MeshPtr m = MakeQuad(width, height, 1, 12);
  m->name = "ShowcaseBackdrop";
  m->colors.clear();
  for (const glm::vec2& uv : m->uvs) {
    float t = uv.y * uv.y * (3.0f - 2.0f * uv.y);
    m->colors.push_back(bottom + (top - bottom) * t);
  }
  m->Touch();
  return m;
}

TexturePtr MakeAvatarTexture(int size) {
  auto t = std::make_shared<Texture>("ShowcaseAvatar", size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec2 p = (glm::vec2(x, y) + 0.5f) / static_cast<float>(size);
      glm::vec3 c = Mix(Rgb(255, 214, 228), Rgb(200, 190, 255), p.y);
      float px = 1.5f / static_cast<float>(size);
      float head = glm::length(p - glm::vec2(0.5f, 0.58f)) - 0.2f;
      float body = Ellipse(p, {0.5f, 0.08f}, {0.36f, 0.3f});
      c = Mix(c, Rgb(255, 246, 250), Cover(std::min(head, body), px));
      float hair = std::max(glm::length(p - glm::vec2(0.5f, 0.62f)) - 0.215f, 0.6f - p.y);
      c = Mix(c, Rgb(120, 72, 96), Cover(hair, px));
      glm::vec3 v = c * 255.0f + 0.5f;
      t->Set(x, y,
             Rgba8{static_cast<std::uint8_t>(v.r), static_cast<std::uint8_t>(v.g),
                   static_cast<std::uint8_t>(v.b), 255});
    }
  return t;
}

}  // namespace content::showcase
