// Builds the streamer's meshes from the parametric head and body.
#include "content/character/character_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/character/body_shape.h"
#include "content/character/head_shape.h"
#include "content/procedural/grid_mesh.h"

namespace content::character {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kHeadCols = 128;
constexpr int kHeadRows = 100;
constexpr int kLidCols = 18;
constexpr int kLidRows = 7;

float Gauss(glm::vec2 d, glm::vec2 sigma) {
  glm::vec2 q = d / sigma;
  float qq = glm::dot(q, q);
  // Far out the bump is below a millionth: skip the exponential (most of the head is far out).
  return qq > 14.0f ? 0.0f : std::exp(-qq);
}

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// How far the skin at face coordinates P moves for a full-weight expression SHAPE.
glm::vec3 ExpressionDelta(int shape, glm::vec2 p) {
  glm::vec3 d(0.0f);
  for (float sx : {-1.0f, 1.0f}) {
    glm::vec2 corner(sx * kMouthHalfWidth, kMouthY);
    glm::vec2 browIn(sx * 0.02f, kBrowY), browOut(sx * 0.056f, kBrowY - 0.003f);
    switch (shape) {
      case kShapeSad: {
        // Corners down, the lower lip pushed up a little, inner brows raised, outer ones down.
        float g = Gauss(p - corner, {0.010f, 0.009f});
        d.y -= 0.0095f * g;
        d.x -= sx * 0.0015f * g;
        d.y += 0.0075f * Gauss(p - browIn, {0.012f, 0.009f});
        d.y -= 0.0035f * Gauss(p - browOut, {0.012f, 0.009f});
        break;
      }
      case kShapeSmile: {
        // Corners up and out, round cheeks lifted, brows raised a touch.
        float g = Gauss(p - corner, {0.011f, 0.010f});
        d.y += 0.0095f * g;
        d.x += sx * 0.0042f * g;
        d.z -= 0.0016f * g;
        float c = Gauss(p - glm::vec2(sx * 0.042f, -0.032f), {0.017f, 0.013f});
        d.y += 0.0042f * c;
        d.z -= 0.0030f * c;
        d.y += 0.0018f * Gauss(p - glm::vec2(sx * 0.04f, kBrowY), {0.025f, 0.01f});
        break;
      }
      case kShapeFrown: {
        float g = Gauss(p - browIn, {0.012f, 0.009f});
        d.y -= 0.0042f * g;
        d.x -= sx * 0.0016f * g;
        d.y -= 0.0025f * Gauss(p - corner, {0.010f, 0.009f});
        break;
      }
      case kShapeSurprise:
        d.y += 0.0095f * Gauss(p - glm::vec2(sx * kEyeX, kBrowY + 0.002f), {0.03f, 0.012f});
        break;
      default:
        break;
    }
  }
  if (shape == kShapeSad)
    d.y += 0.0012f * Gauss(p - glm::vec2(0, kMouthY - 0.006f), {0.010f, 0.005f});
  if (shape == kShapeSmile)
    d.y -= 0.0016f * Gauss(p - glm::vec2(0, kMouthY - 0.007f), {0.012f, 0.005f});
  if (shape == kShapeSurprise) {
    // An "oh": the mouth gathers into a small round shape, the lips part a little round the
    // mouth line and the jaw drops.
    float w = Gauss(p - glm::vec2(0, kMouthY), {0.026f, 0.011f});
    d.y += (p.y - kMouthY) * 0.3f * w;
    d.x -= p.x * 0.42f * w;
    d.z -= 0.0015f * w;
    float part = std::exp(-std::pow(p.x / 0.013f, 2.0f)) *
                 std::exp(-std::pow((p.y - kMouthY) / 0.0028f, 2.0f));
    d.y += (p.y > kMouthY ? 0.002f : -0.0026f) * part;
    float jaw =
        Smooth(kMouthY - 0.004f, kMouthY - 0.03f, p.y) * std::exp(-std::pow(p.x / 0.055f, 2.0f));
    d.y -= 0.005f * jaw;
  }
  return d;
}

float LidClosureOf(int shape) {
  switch (shape) {
    case kShapeSad:
      return 0.42f;
    case kShapeEyesShut:
    case kShapeIdleBlink:
      return kLidClosed;
    case kShapeSmile:
      return 0.40f;
    case kShapeFrown:
      return 0.43f;
    case kShapeSurprise:
      return 0.02f;
    default:
      return kLidRest;
  }
}

const char* ShapeName(int shape) {
  switch (shape) {
    case kShapeSad:
      return "Sad";
    case kShapeEyesShut:
      return "EyesShut";
    case kShapeSmile:
      return "Smile";
    case kShapeFrown:
      return "Frown";
    case kShapeSurprise:
      return "Surprise";
    default:
      return "IdleBlink";
  }
}

// The gentle smile the face wears at rest: a share of the smile shape built into the rest mesh
// (markers on the face add the same, see FaceSurfacePoint).
constexpr float kRestSmile = 0.45f;

glm::vec3 RestSmile(glm::vec2 p, float front) {
  return ExpressionDelta(kShapeSmile, p) * (kRestSmile * front);
}

// ---- lashes: a fan of tapered spikes along each upper lid's edge, longer towards the outer
// corner, sweeping up while the eye is open and down once the lid has closed.
constexpr int kLashCount = 26;
constexpr int kLashRows = 3;
const glm::vec2 kLashUv{0.5f, 0.945f};

glm::vec3 LashPoint(int side, int k, float a, float b, float closure) {
  const EyeFrame f = EyeFrameOf(side);
  const float sx = side == 0 ? 1.0f : -1.0f;
  float s = -0.86f + 1.84f * static_cast<float>(k) / (kLashCount - 1);
  if (sx < 0) s = -s;  // the first lash at the inner corner on both sides
  const float outer = s * sx;
  const float e = 0.02f;
  glm::vec3 base = LidPoint(side, s, 1.0f, closure) + f.out * 0.0003f;
  glm::vec3 along =
      glm::normalize(LidPoint(side, s + e, 1.0f, closure) - LidPoint(side, s - e, 1.0f, closure));
  float lift = 0.95f - 1.75f * closure;
  glm::vec3 dir = glm::normalize(f.out * 0.6f + f.up * lift + f.right * (s * 0.5f));
  // The tip curls further up (or down, shut) than the root.
  glm::vec3 curl = glm::normalize(dir + f.up * (lift > 0 ? 0.55f : -0.35f));
  // Every third lash a little longer: clumps read better than an even comb.
  float clump = k % 3 == 1 ? 1.25f : 1.0f;
  float length = (0.0024f + 0.0052f * Smooth(-0.7f, 0.98f, outer)) * clump;
  float width = 0.0026f * (0.65f + 0.35f * Smooth(-0.8f, 0.6f, outer));
  glm::vec3 spine = base + (dir * std::min(b, 0.5f) + curl * std::max(0.0f, b - 0.5f)) * length;
  return spine + along * ((a - 0.5f) * width * std::pow(1.0f - b, 0.8f));
}

gs::MeshPtr BuildFace() {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "Face";
  std::vector<float> phis(kHeadCols + 1), thetas(kHeadRows + 1);
  for (int i = 0; i <= kHeadCols; ++i)
    phis[static_cast<std::size_t>(i)] = PhiFromU(static_cast<float>(i) / kHeadCols);
  for (int j = 0; j <= kHeadRows; ++j)
    thetas[static_cast<std::size_t>(j)] = ThetaFromV(static_cast<float>(j) / kHeadRows * kHeadVMax);
  auto angles = [&](float a, float b) {
    auto i = static_cast<std::size_t>(std::lround(a * kHeadCols));
    auto j = static_cast<std::size_t>(std::lround(b * kHeadRows));
    return glm::vec2(phis[i], thetas[j]);
  };
  std::uint32_t head = AppendGrid(
      *m, kHeadCols, kHeadRows,
      [&](float a, float b) {
        glm::vec2 an = angles(a, b);
        glm::vec3 p = HeadPoint(an.x, an.y);
        return GridVertex{p + RestSmile({p.x, p.y}, Frontness(an.x, an.y)), {a, b * kHeadVMax}};
      },
      [](const glm::vec3& p, float, float) { return p; });
  // Analytic normals for the head (the grid's own differ at the poles and the back seam).
  for (int j = 0; j <= kHeadRows; ++j)
    for (int i = 0; i <= kHeadCols; ++i)
      m->normals[head + static_cast<std::uint32_t>(j * (kHeadCols + 1) + i)] =
          HeadNormal(phis[static_cast<std::size_t>(i)], thetas[static_cast<std::size_t>(j)]);
  std::uint32_t headCount = static_cast<std::uint32_t>(m->positions.size()) - head;

  std::uint32_t lids[2];
  for (int side = 0; side < 2; ++side) {
    EyeFrame frame = EyeFrameOf(side);
    lids[side] = AppendGrid(
        *m, kLidCols, kLidRows,
        [&](float a, float b) {
          float s = a * 2 - 1;
          return GridVertex{LidPoint(side, s, b, kLidRest), LidUv(side, s, b)};
        },
        [frame](const glm::vec3&, float, float) { return frame.out; });
  }

  std::uint32_t lashes[2][kLashCount];
  for (int side = 0; side < 2; ++side) {
    EyeFrame frame = EyeFrameOf(side);
    for (int k = 0; k < kLashCount; ++k)
      lashes[side][k] = AppendGrid(
          *m, 1, kLashRows,
          [&](float a, float b) {
            return GridVertex{LashPoint(side, k, a, b, kLidRest), kLashUv};
          },
          [frame](const glm::vec3&, float, float) { return frame.out; });
  }

  for (int shape = 0; shape <= kShapeIdleBlink; ++shape) {
    gs::BlendShape bs;
    bs.name = ShapeName(shape);
    bs.deltaPositions.assign(m->positions.size(), glm::vec3(0.0f));
    if (shape != kShapeEyesShut && shape != kShapeIdleBlink) {
      for (std::uint32_t k = 0; k < headCount; ++k) {
        int i = static_cast<int>(k) % (kHeadCols + 1), j = static_cast<int>(k) / (kHeadCols + 1);
        float phi = phis[static_cast<std::size_t>(i)], theta = thetas[static_cast<std::size_t>(j)];
        float f = Frontness(phi, theta);
        if (f <= 0) continue;
        const glm::vec3& p = m->positions[head + k];
        bs.deltaPositions[head + k] = ExpressionDelta(shape, {p.x, p.y}) * f;
      }
    }
    float closure = LidClosureOf(shape);
    for (int side = 0; side < 2; ++side)
      for (int j = 0; j <= kLidRows; ++j)
        for (int i = 0; i <= kLidCols; ++i) {
          float s = static_cast<float>(i) / kLidCols * 2 - 1, r = static_cast<float>(j) / kLidRows;
          std::uint32_t v = lids[side] + static_cast<std::uint32_t>(j * (kLidCols + 1) + i);
          glm::vec3 moved = LidPoint(side, s, r, closure);
          bs.deltaPositions[v] = moved - m->positions[v];
        }
    for (int side = 0; side < 2; ++side)
      for (int k = 0; k < kLashCount; ++k)
        for (int j = 0; j <= kLashRows; ++j)
          for (int i = 0; i <= 1; ++i) {
            std::uint32_t v = lashes[side][k] + static_cast<std::uint32_t>(j * 2 + i);
            glm::vec3 moved = LashPoint(side, k, static_cast<float>(i),
                                        static_cast<float>(j) / kLashRows, closure);
            bs.deltaPositions[v] = moved - m->positions[v];
          }
    // An expression moves the skin round the mouth and brows and the lids; the rest of the head
    // (most of the vertices) stays put.
    bs.KeepMovedVertices();
    m->blendShapes.push_back(std::move(bs));
  }
  return m;
}

gs::MeshPtr BuildEyes() {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "Eyes";
  const int cols = 36, rows = 18;
  for (int side = 0; side < 2; ++side) {
    EyeFrame f = EyeFrameOf(side);
    auto firstIndex = static_cast<std::uint32_t>(m->indices.size());
    AppendGrid(
        *m, cols, rows,
        [&](float a, float b) {
          float alpha = a * 2 * kPi, beta = b * kPi * 0.62f;
          glm::vec3 local(kEyeHalfWidth * std::sin(beta) * std::cos(alpha),
                          kEyeHalfHeight * std::sin(beta) * std::sin(alpha),
                          kEyeDepth * std::cos(beta));
          glm::vec2 uv(0.5f + 0.5f * std::sin(beta) * std::cos(alpha),
                       0.5f + 0.5f * std::sin(beta) * std::sin(alpha));
          return GridVertex{f.ToHead(local), uv};
        },
        [f](const glm::vec3& p, float, float) { return p - f.center; });
    m->subMeshes.push_back(
        {firstIndex, static_cast<std::uint32_t>(m->indices.size()) - firstIndex});
  }
  return m;
}

// ---- hair
float Hairline(float psi) {
  float a = std::fabs(psi);
  // A side-swept fringe: lower over her right brow (negative psi), with strand tips.
  // A smooth line: the fringe's tips are locks of their own (see FringeLockPoint).
  float front = 0.55f - 0.07f * Smooth(0.25f, -0.55f, psi) + 0.03f * Smooth(0.2f, 0.6f, psi);
  if (a < 0.7f) return front;
  float temple = 0.26f;
  if (a < 1.05f) return front + (temple - front) * Smooth(0.7f, 1.05f, a);
  if (a < 1.45f) return temple + (-0.02f - temple) * Smooth(1.05f, 1.45f, a);
  return -0.02f - 0.04f * Smooth(1.45f, 2.2f, a);
}

float HairThickness(float psi, float t) {
  float a = std::fabs(psi);
  float edge = 0.0025f + (0.012f - 0.0025f) * Smooth(0.85f, 1.1f, a);
  float crown = 0.018f + 0.004f * std::exp(-std::pow((psi - 0.6f) / 0.5f, 2.0f));  // side part
  return edge + (crown - edge) * (1.0f - Smooth(0.5f, 1.0f, t));
}

glm::vec3 CapPoint(float psi, float t) {
  float theta = kPi * 0.5f - t * (kPi * 0.5f - Hairline(psi));
  theta = std::min(theta, kPi * 0.5f - 1e-4f);
  glm::vec3 p = HeadPoint(psi, theta);
  glm::vec3 n =
      glm::normalize(p / glm::vec3(kHeadRx * kHeadRx, kHeadRy * kHeadRy, kHeadRz * kHeadRz));
  return p + n * HairThickness(psi, t);
}

constexpr float kCurtainStart = 1.0f;

glm::vec3 CurtainPoint(float psi, float s) {
  glm::vec3 top = CapPoint(psi, 1.0f);
  float a = std::fabs(psi);
  // Shoulder-length at the back, jaw-length by the face, strand tips uneven.
  // An even edge: the locks over it give the ends their points.
  float tipY = -0.095f - 0.065f * Smooth(1.0f, 2.4f, a) + 0.002f * std::sin(psi * 23.0f);
  glm::vec3 widest = HeadPoint(psi, 0.0f);
  float hang = glm::length(glm::vec2(widest.x, widest.z)) + 0.012f;
  float r0 = glm::length(glm::vec2(top.x, top.z));
  float r = r0 + (std::max(hang, r0) - r0) * Smooth(0.0f, 0.3f, s) + 0.012f * s * s -
            0.008f * Smooth(0.8f, 1.0f, s);
  float y = top.y + (tipY - top.y) * s;
  glm::vec2 dir(std::sin(psi), -std::cos(psi));
  return {dir.x * r, y, dir.y * r};
}

// ---- locks: tapered ribbons laid over the cap and the hanging part, so the hair's edges end in
// soft points instead of a cut. Each lock takes its colour from the part of the chart under it,
// so the spray dye and every scene's hair colours reach the locks too.
constexpr int kFringeLocks = 15;
constexpr int kHangingLocks = 22;
constexpr int kLockRows = 12;
constexpr int kLockCols = 4;

// Full width near the root, narrowing to a point at the tip.
float LockTaper(float s, float from) {
  if (s <= from) return 1.0f;
  return std::pow(std::max(0.0f, 1.0f - (s - from) / (1.0f - from)), 0.8f);
}

float FringeLockPsi(int k) {
  return -0.78f + 1.56f * (static_cast<float>(k) + 0.5f) / kFringeLocks;
}

// Fringe lock K: from high on the crown, over the hairline, to a tip a little above the brows.
// A across the lock (0..1), S from the root (0) to the tip (1).
glm::vec3 FringeLockPoint(int k, float a, float s) {
  float psi0 = FringeLockPsi(k);
  float h = Hairline(psi0);
  float drop = 0.045f + 0.035f * std::fabs(std::sin(static_cast<float>(k) * 2.3f));
  float theta = (h + 0.3f) + (h - drop - (h + 0.3f)) * s;
  // Locks sweep a little to her right, the way the parting sends them.
  float width = 0.16f * LockTaper(s, 0.55f);
  float psi = psi0 - 0.07f * s * s + (a - 0.5f) * width;
  theta = std::min(theta, kPi * 0.5f - 1e-3f);
  glm::vec3 p = HeadPoint(psi, theta);
  glm::vec3 n =
      glm::normalize(p / glm::vec3(kHeadRx * kHeadRx, kHeadRy * kHeadRy, kHeadRz * kHeadRz));
  float t = std::clamp((kPi * 0.5f - theta) / (kPi * 0.5f - Hairline(psi)), 0.0f, 1.0f);
  // Rounded across: the edges tuck into the cap (or lie close on the skin past the hairline) and
  // the middle stands up, so a lock is a soft ridge rather than a slab with a cut edge.
  float crest = std::pow(std::max(0.0f, std::sin(a * kPi)), 0.7f);
  float above = theta >= Hairline(psi)
                    ? HairThickness(psi, t) - 0.0005f + 0.0028f * crest
                    : HairThickness(psi, 1.0f) * (1.0f - s) + 0.0008f + 0.0022f * crest;
  return p + n * above;
}

glm::vec2 FringeLockUv(int k, float s) {
  float psi = FringeLockPsi(k);
  return {0.5f + psi / (2 * kPi), 1.0f - 0.5f * std::min(1.0f, 0.7f + 0.3f * s)};
}

float HangingLockPsi(int k) {
  // Round the sides and the back, from one temple to the other.
  float f = (static_cast<float>(k) + 0.5f) / kHangingLocks;
  float psi = kCurtainStart - 0.08f + f * (2 * kPi - 2 * (kCurtainStart - 0.08f));
  return psi > kPi ? psi - 2 * kPi : psi;
}

// Hanging lock K: down the hanging part, a little outside it, ending below its edge in a point.
glm::vec3 HangingLockPoint(int k, float a, float s) {
  float psi0 = HangingLockPsi(k);
  float sway = 0.05f * std::sin(s * 2.6f + static_cast<float>(k) * 1.7f);
  float reach = 1.06f + 0.06f * std::fabs(std::sin(static_cast<float>(k) * 1.9f));
  float width = 0.2f * LockTaper(s, 0.5f);
  float psi = psi0 + sway + (a - 0.5f) * width;
  glm::vec3 p = CurtainPoint(psi, s * reach);
  glm::vec2 dir(std::sin(psi), -std::cos(psi));
  // Edges tucked into the hanging part, the middle standing out (see FringeLockPoint).
  float crest = std::pow(std::max(0.0f, std::sin(a * kPi)), 0.7f);
  float out = -0.0004f + (0.0026f + 0.0028f * std::sin(std::min(1.0f, s) * kPi)) * crest;
  return p + glm::vec3(dir.x, 0.0f, dir.y) * out;
}

glm::vec2 HangingLockUv(int k, float s) {
  float psi = HangingLockPsi(k);
  return {0.5f + psi / (2 * kPi), 0.5f - 0.5f * std::min(1.0f, s * 1.06f)};
}

gs::MeshPtr BuildHair() {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "Hair";
  auto out = [](const glm::vec3& p, float, float) { return p; };
  AppendGrid(
      *m, 128, 40,
      [](float a, float b) {
        float psi = (a - 0.5f) * 2 * kPi;
        return GridVertex{CapPoint(psi, b), {a, 1.0f - 0.5f * b}};
      },
      out);
  // The hanging part, in two pieces so the chart has no wrap inside a piece.
  for (int piece = 0; piece < 2; ++piece) {
    AppendGrid(
        *m, 40, 36,
        [piece](float a, float b) {
          float psi = piece == 0 ? kCurtainStart + a * (kPi - kCurtainStart)
                                 : -kPi + a * (kPi - kCurtainStart);
          return GridVertex{CurtainPoint(psi, b), {0.5f + psi / (2 * kPi), 0.5f - 0.5f * b}};
        },
        [](const glm::vec3& p, float, float) { return glm::vec3(p.x, 0.0f, p.z); });
  }
  // The inside of the hair: the same sheet a little further in, facing inward, in one flat
  // colour of the hair (its UVs collapse onto one point, so it takes no room in the chart and
  // paint never lands on it).
  const auto outer = static_cast<std::uint32_t>(m->positions.size());
  const auto outerIndices = m->indices.size();
  for (std::uint32_t i = 0; i < outer; ++i) {
    m->positions.push_back(m->positions[i] - m->normals[i] * 0.0015f);
    m->normals.push_back(-m->normals[i]);
    m->uvs.emplace_back(0.004f, 0.45f);
  }
  for (std::size_t i = 0; i < outerIndices; i += 3)
    m->indices.insert(m->indices.end(), {m->indices[i] + outer, m->indices[i + 2] + outer,
                                         m->indices[i + 1] + outer});
  for (int k = 0; k < kFringeLocks; ++k)
    AppendGrid(
        *m, kLockCols, kLockRows,
        [k](float a, float b) {
          return GridVertex{FringeLockPoint(k, a, b), FringeLockUv(k, b)};
        },
        out);
  for (int k = 0; k < kHangingLocks; ++k)
    AppendGrid(
        *m, kLockCols, kLockRows,
        [k](float a, float b) {
          return GridVertex{HangingLockPoint(k, a, b), HangingLockUv(k, b)};
        },
        [](const glm::vec3& p, float, float) { return glm::vec3(p.x, 0.0f, p.z); });
  return m;
}

gs::MeshPtr BuildBody() {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "Body";
  const int cols = 112, rows = 100;
  std::uint32_t torso = AppendGrid(
      *m, cols, rows,
      [](float a, float b) {
        float phi = (a - 0.5f) * 2 * kPi;
        return GridVertex{TorsoPoint(phi, b), TorsoUv(phi, b)};
      },
      [](const glm::vec3& p, float, float) { return glm::vec3(p.x, 0.0f, p.z); });
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i)
      m->normals[torso + static_cast<std::uint32_t>(j * (cols + 1) + i)] = TorsoNormal(
          (static_cast<float>(i) / cols - 0.5f) * 2 * kPi, static_cast<float>(j) / rows);
  for (int side = 0; side < 2; ++side) {
    AppendGrid(
        *m, 28, 70,
        [side](float a, float b) {
          return GridVertex{ArmPoint(side, b, a), ArmUv(side, b, a)};
        },
        [side](const glm::vec3& p, float a, float b) {
          // Away from the arm's axis: the midpoint of the opposite side of the tube.
          glm::vec3 opposite = ArmPoint(side, b, std::fmod(a + 0.5f, 1.0f));
          return p - opposite;
        });
    AppendGrid(
        *m, 24, 16,
        [side](float a, float b) {
          return GridVertex{HandPoint(side, a, b), HandUv(side, a, b)};
        },
        [side](const glm::vec3& p, float a, float) {
          glm::vec3 opposite = HandPoint(side, std::fmod(a + 0.5f, 1.0f), 0.5f);
          return p - opposite;
        });
    for (int finger = 0; finger < kFingerCount; ++finger)
      AppendGrid(
          *m, 12, 12,
          [side, finger](float a, float b) {
            return GridVertex{FingerPoint(side, finger, a, b), FingerUv(side, a, b)};
          },
          [side, finger](const glm::vec3& p, float a, float b) {
            glm::vec3 opposite =
                FingerPoint(side, finger, std::fmod(a + 0.5f, 1.0f), std::min(b, 0.7f));
            return p - opposite;
          });
  }
  return m;
}

}  // namespace

gs::MeshPtr MakeFaceMesh() {
  return BuildFace();
}
gs::MeshPtr MakeEyesMesh() {
  return BuildEyes();
}
gs::MeshPtr MakeHairMesh() {
  return BuildHair();
}
gs::MeshPtr MakeBodyMesh() {
  return BuildBody();
}

gs::MeshPtr Fitted(gs::MeshPtr m) {
  m->positions.shrink_to_fit();
  m->normals.shrink_to_fit();
  m->uvs.shrink_to_fit();
  m->indices.shrink_to_fit();
  return m;
}

const gs::MeshPtr& FaceMesh() {
  static const gs::MeshPtr mesh = Fitted(BuildFace());
  return mesh;
}

const gs::MeshPtr& EyesMesh() {
  static const gs::MeshPtr mesh = Fitted(BuildEyes());
  return mesh;
}

const gs::MeshPtr& HairMesh() {
  static const gs::MeshPtr mesh = Fitted(BuildHair());
  return mesh;
}

const gs::MeshPtr& BodyMesh() {
  static const gs::MeshPtr mesh = Fitted(BuildBody());
  return mesh;
}

glm::vec3 FaceSurfacePoint(glm::vec2 xy, float lift, glm::vec3* normal) {
  glm::vec2 a = AnglesAtFace(xy);
  glm::vec3 n = HeadNormal(a.x, a.y);
  if (normal) *normal = n;
  glm::vec3 p = HeadPoint(a.x, a.y);
  return p + RestSmile({p.x, p.y}, Frontness(a.x, a.y)) + n * lift;
}

glm::vec3 ChestSurfacePoint(glm::vec2 xy, float lift, glm::vec3* normal) {
  glm::vec2 p = TorsoParamsAtChest(xy);
  glm::vec3 n = TorsoNormal(p.x, p.y);
  if (normal) *normal = n;
  return TorsoPoint(p.x, p.y) + n * lift;
}

}  // namespace content::character
