// The streamer's base textures.
#include "content/character/character_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "content/character/body_shape.h"
#include "content/character/charts.h"
#include "content/character/head_shape.h"
#include "content/procedural/packed_rows.h"
#include "content/procedural/recent_cache.h"

namespace content::character {
namespace {

const glm::vec4 kSkin = Hex(0xFFD9C2);
const glm::vec4 kSkinShade = Hex(0xF2B7A4);
const glm::vec4 kWarm = Hex(0xF59A98);
const glm::vec4 kBrow = Hex(0x5E3A2C);
const glm::vec4 kLash = Hex(0x2A1820);
// A soft nude rose: any lipstick the show paints stands out from it.
const glm::vec4 kLipNatural = Hex(0xEA949C);

float Gauss(glm::vec2 d, glm::vec2 sigma) {
  glm::vec2 q = d / sigma;
  return std::exp(-glm::dot(q, q));
}

glm::vec4 Over(glm::vec4 below, glm::vec4 c, float a) {
  a = Clamp01(a);
  return glm::vec4(glm::vec3(below) * (1 - a) + glm::vec3(c) * a, 1.0f);
}

float BrowSd(glm::vec2 p, float sx, float& along) {
  float best = 1e9f;
  const int n = 9;
  glm::vec2 prev;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    // A soft arch, full at the inner end and tapering to a fine tail.
    glm::vec2 q(sx * (0.0165f + 0.049f * t),
                kBrowY + 0.0062f * std::sin(3.14159f * t * 0.85f) - 0.0046f * t);
    if (i > 0) {
      float w = 0.0031f * (1 - t) + 0.0009f * t + 0.0005f;
      float d = SdSegment(p, prev, q) - w;
      if (d < best) {
        best = d;
        along = t;
      }
    }
    prev = q;
  }
  return best;
}

glm::vec4 FaceFeatures(glm::vec4 c, const FacePoint& fp) {
  glm::vec2 p = fp.xy;
  // Every feature below lies between the shade under the lower lip (from y -0.082) and the top of
  // the brows (to 0.0505): the face above and below them is left as it is, unasked.
  if (p.y < -0.083f || p.y > 0.051f) return c;
  float ax = std::fabs(p.x);
  float sx = p.x < 0 ? -1.0f : 1.0f;
  const float aa = 0.0006f;
  // Each feature is looked at only near its place.
  auto near = [&](float cx, float cy, float rx, float ry) {
    return std::fabs(ax - cx) < rx && std::fabs(p.y - cy) < ry;
  };
  // Warm cheeks, a pink nose tip, soft shade beside the nose and under the brows.
  if (near(kCheekX, kCheekY, 0.045f, 0.04f))
    c = Over(c, kWarm, 0.32f * Gauss({ax - kCheekX, p.y - kCheekY}, {0.018f, 0.015f}));
  if (near(0.0f, kNoseTipY, 0.02f, 0.016f))
    c = Over(c, kWarm, 0.14f * Gauss({p.x, p.y - kNoseTipY}, {0.008f, 0.006f}));
  if (near(0.0105f, -0.006f, 0.01f, 0.035f))
    c = Over(c, kSkinShade, 0.16f * Gauss({ax - 0.0105f, p.y + 0.006f}, {0.0035f, 0.014f}));
  if (near(0.0f, kNoseTipY - 0.0085f, 0.025f, 0.007f))
    c = Over(c, kSkinShade, 0.18f * Gauss({p.x, p.y - (kNoseTipY - 0.0085f)}, {0.01f, 0.0025f}));
  if (near(kEyeX, kEyeY + 0.027f, 0.04f, 0.01f))
    c = Over(c, kSkinShade, 0.16f * Gauss({ax - kEyeX, p.y - (kEyeY + 0.027f)}, {0.018f, 0.0045f}));
  // Nostrils.
  if (near(0.0058f, kNoseTipY - 0.0048f, 0.005f, 0.004f)) {
    glm::vec2 nos((ax - 0.0058f) / 0.0027f, (p.y - (kNoseTipY - 0.0048f)) / 0.0015f);
    c = Over(c, Hex(0xB8656A), 0.8f * Coverage((glm::length(nos) - 1) * 0.0015f, aa));
  }
  // Around the eyes: a soft darker ring where the eye sits.
  if (near(kEyeX, kEyeY, 0.031f, 0.026f)) {
    glm::vec2 q(p.x - sx * kEyeX, p.y - kEyeY);
    float e = glm::length(q / glm::vec2(kEyeHalfWidth, kEyeHalfHeight));
    c = Over(c, Hex(0xD89484), 0.14f * Clamp01(1.0f - std::fabs(e - 1.04f) / 0.1f));
    // A soft lower lash line, strongest towards the outer corner, so the eye reads as a shape.
    if (q.y < 0.0f) {
      float outer = Smoothstep(-0.6f, 0.9f, sx * q.x / kEyeHalfWidth);
      float line = Clamp01(1.0f - std::fabs(e - 1.02f) / 0.045f);
      float low = Smoothstep(0.0f, -0.35f * kEyeHalfHeight, q.y);
      c = Over(c, Hex(0x7A4A52), (0.18f + 0.4f * outer) * line * low);
    }
  }
  // Brows, with a hint of hair strokes.
  if (near(0.041f, kBrowY, 0.032f, 0.012f)) {
    float along = 0;
    float bsd = BrowSd(p, sx, along);
    if (bsd < aa) {
      float stroke = 0.8f + 0.2f * ValueNoise({p.x * 2600.0f, p.y * 700.0f}, 17u);
      c = Over(c, kBrow, 0.93f * stroke * Coverage(bsd, aa));
    }
  }
  // Lips: nude rose, the upper a little darker, a line between them.
  float w = kMouthHalfWidth;
  if (ax < w + 0.002f && std::fabs(p.y - kMouthY) < 0.013f) {
    float nx = std::clamp(p.x / w, -1.0f, 1.0f), k = 1 - nx * nx;
    float top = kMouthY + MouthCurve(p.x) + 0.0074f * std::pow(k, 0.55f) -
                0.0014f * std::exp(-std::pow(p.x / 0.0035f, 2.0f));
    float bottom = kMouthY + MouthCurve(p.x) - 0.0098f * std::pow(k, 0.65f);
    float sd = std::max({p.y - top, bottom - p.y, ax - w});
    const float mouth = kMouthY + MouthCurve(p.x);
    glm::vec4 lip = p.y > mouth ? Hex(0xD9808C) : kLipNatural;
    // Deeper towards the mouth line, glossy on the full of the lower lip and a glint above.
    lip = Mix(lip, Hex(0xB85A6C), 0.35f * Clamp01(1.0f - std::fabs(p.y - mouth) / 0.004f));
    float gloss = std::exp(-std::pow((p.x - 0.005f) / 0.0065f, 2.0f) -
                           std::pow((p.y - (kMouthY - 0.0052f)) / 0.0019f, 2.0f));
    float glint = std::exp(-std::pow((p.x + 0.007f) / 0.004f, 2.0f) -
                           std::pow((p.y - (kMouthY + 0.0042f)) / 0.0012f, 2.0f));
    lip = Mix(lip, Hex(0xFFFFFF), 0.55f * gloss + 0.35f * glint);
    c = Over(c, lip, 0.9f * Coverage(sd, aa));
    // The lips just parted in the middle: a dark gap that the surprised "oh" opens wide.
    float line = std::fabs(p.y - (mouth + 0.0004f * k)) - 0.00045f * (0.4f + 0.6f * k) -
                 0.00035f * k * k * k;
    glm::vec4 gap = Mix(Hex(0x8E3F4A), Hex(0x5E2233), k * k);
    c = Over(c, gap, 0.92f * Coverage(line, aa) * Clamp01((w + 0.0015f - ax) / 0.002f));
  }
  // Soft dimples that tuck the corners of the smile in.
  if (near(kMouthHalfWidth + 0.002f, kMouthY + 0.003f, 0.006f, 0.007f)) {
    glm::vec2 q(ax - (kMouthHalfWidth + 0.0015f), p.y - (kMouthY + 0.0028f));
    float arc = std::fabs(glm::length(q - glm::vec2(-0.0035f, 0.0f)) - 0.0035f) - 0.00035f;
    float fade = Clamp01(1.0f - std::fabs(q.y) / 0.0035f) * (q.x > -0.0015f ? 1.0f : 0.0f);
    c = Over(c, Hex(0xC97A78), 0.45f * fade * Coverage(arc, 0.0006f));
  }
  // A little shade under the lower lip.
  if (near(0.0f, kMouthY - 0.015f, 0.035f, 0.009f))
    c = Over(c, kSkinShade, 0.22f * Gauss({p.x, p.y - (kMouthY - 0.015f)}, {0.012f, 0.003f}));
  return c;
}

glm::vec4 LidColor(const FacePoint& fp) {
  float sx = fp.lid == 0 ? 1.0f : -1.0f;
  glm::vec4 c = Mix(kSkin, kSkinShade, 0.35f);
  c = Over(c, kSkinShade, 0.5f * (1.0f - Smoothstep(0.0f, 0.25f, fp.r)));
  float outer = Smoothstep(0.2f, 1.0f, fp.s * sx);
  float start = 0.74f - 0.16f * outer;
  c = Over(c, kLash, Smoothstep(start, start + 0.06f, fp.r));
  return c;
}

}  // namespace

namespace {

// The bare face and body are drawn a band of rows at a time, so a level being built can spread
// them over frames; asking for the finished texture draws whatever is left at once. Every texel is
// worked out to its final colour in one go and stored as 8-bit straight away: no full-size canvas
// of float colours is ever held.
constexpr int kBands = 8;

// A texture being drawn a piece at a time: the next piece, the texture being drawn until the last
// piece hands it over as the finished one (or packs it, for a chart only copied from now and then).
struct PiecewiseTexture {
  int next = 0;
  bool done = false;
  gs::TexturePtr drawing;
  PackedRows packed;
};

// Draws the next piece of W with DRAW unless it is finished; true once it is.
bool DrawNextPiece(PiecewiseTexture& w, void (*draw)(PiecewiseTexture&, int)) {
  if (!w.done) draw(w, w.next++);
  return w.done;
}

void StoreTexel(gs::Texture& t, int x, int y, const glm::vec4& c) {
  t.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) +
             static_cast<std::size_t>(x)] = ToRgba8(c);
}

PiecewiseTexture& Face() {
  static PiecewiseTexture work;
  return work;
}

// One band of rows of the bare face, each texel in the order it is built up: the shading, the
// features over the part of the chart that has them, the lashes' strip, the lids; after the last
// band, its packed rows: every face look and the face's paint texture start from the bare face,
// but only as a copy of it, and unpacking it costs about what copying it did (4 MB packed to
// about 1.4).
void DrawFacePiece(PiecewiseTexture& w, int piece) {
  const int n = kFaceTextureSize;
  const int bands = 2 * kBands;
  if (!w.drawing) w.drawing = std::make_shared<gs::Texture>("FaceBase", n, n);
  gs::Texture& t = *w.drawing;
  if (piece >= bands) {
    w.packed = PackedRows(t.pixels(), n);
    w.drawing.reset();
    w.done = true;
    return;
  }
  const auto& phi = FaceColumnPhi(n);
  const auto& theta = FaceRowTheta(n);
  const glm::vec4 box{-0.095f, -0.125f, 0.095f, 0.1f};
  const glm::ivec4 tb = FaceTexelBox(n, box);
  // The lashes' one colour goes on the unused strip between the eyelid islands (their UVs all
  // point at its middle, see LashUv); texels just outside a lid island take the edge's colour
  // (padding against seams).
  const int lashY0 = static_cast<int>(0.895f * n), lashY1 = static_cast<int>(0.995f * n);
  const int lashX0 = static_cast<int>(0.43f * n), lashX1 = static_cast<int>(0.57f * n);
  const glm::ivec4 lids[2] = {LidTexelBox(n, 0), LidTexelBox(n, 1)};
  const int rows = n / bands;
  // The shading's terms of a column and of a row are worked out once for the piece and the row;
  // the features' texels read their face points a row at a time.
  std::vector<float> cosPhi(static_cast<std::size_t>(n));
  for (int x = 0; x < n; ++x)
    cosPhi[static_cast<std::size_t>(x)] = std::cos(phi[static_cast<std::size_t>(x)]);
  ChartRows features(true, n, tb.x, tb.z - tb.x + 1);
  for (int y = piece * rows; y < (piece + 1) * rows; ++y) {
    const float rowTheta = theta[static_cast<std::size_t>(y)];
    const float cosTheta = std::cos(rowTheta);
    const float low = Smoothstep(-0.9f, -1.45f, rowTheta);
    const bool featureRow = y >= tb.y && y <= tb.w;
    const std::span<const FacePoint> points =
        featureRow ? features.Face(y) : std::span<const FacePoint>();
    // Most texels of a row are wholly to the side or wholly in front: the shading of the last
    // frontness is kept, with its 8-bit colour.
    const bool lashRow = y >= lashY0 && y < lashY1;
    const bool lidRow =
        (y >= lids[0].y - 2 && y <= lids[0].w + 2) || (y >= lids[1].y - 2 && y <= lids[1].w + 2);
    float shadedFront = -1.0f;
    glm::vec4 shaded(0.0f);
    gs::Rgba8 shadedTexel{};
    for (int x = 0; x < n; ++x) {
      const float front = FrontnessOfCosines(cosPhi[static_cast<std::size_t>(x)], cosTheta);
      if (front != shadedFront) {
        glm::vec4 s = Mix(kSkinShade, kSkin, 0.45f + 0.55f * front);
        shaded = Mix(s, kSkinShade, 0.5f * low);
        shadedTexel = ToRgba8(shaded);
        shadedFront = front;
      }
      glm::vec4 col = shaded;
      bool plain = true;
      if (featureRow && x >= tb.x && x <= tb.z) {
        const FacePoint& p = points[static_cast<std::size_t>(x - tb.x)];
        if (!(p.front <= 0.0f || p.xy.x < box.x || p.xy.x > box.z || p.xy.y < box.y ||
              p.xy.y > box.w)) {
          col = FaceFeatures(col, p);
          // Most texels of the box are near no feature and keep the shading's colour exactly.
          plain = col == shaded;
        }
      }
      if (lashRow && x >= lashX0 && x < lashX1) {
        col = kLash;
        plain = false;
      }
      if (lidRow)
        for (const glm::ivec4& lb : lids) {
          if (y < lb.y - 2 || y > lb.w + 2 || x < lb.x - 2 || x > lb.z + 2) continue;
          FacePoint fp;
          int cx = std::clamp(x, lb.x, lb.z), cy = std::clamp(y, lb.y, lb.w);
          if (LidPointAt(n, cx, cy, fp)) {
            col = LidColor(fp);
            plain = false;
          }
        }
      if (plain)
        t.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                   static_cast<std::size_t>(x)] = shadedTexel;
      else
        StoreTexel(t, x, y, col);
    }
  }
}

}  // namespace

bool DrawFaceBaseStep() {
  return DrawNextPiece(Face(), DrawFacePiece);
}

const PackedRows& BareFace() {
  while (!DrawFaceBaseStep()) {
  }
  return Face().packed;
}

namespace {

std::weak_ptr<gs::Texture>& KeptFaceBase() {
  static std::weak_ptr<gs::Texture> kept;
  return kept;
}

}  // namespace

gs::TexturePtr HeldFaceBaseTexture() {
  return KeptFaceBase().lock();
}

gs::TexturePtr FaceBaseTexture() {
  // Found again while someone holds it, so the face's material, the painter and a level build's
  // first stage share one.
  std::weak_ptr<gs::Texture>& kept = KeptFaceBase();
  if (gs::TexturePtr alive = kept.lock()) return alive;
  const PackedRows& packed = BareFace();
  auto texture = std::make_shared<gs::Texture>(
      "FaceBase", packed.width(), packed.height(), gs::Texture::kDrawn,
      [&packed](std::vector<gs::Rgba8>& pixels) { packed.UnpackInto(pixels); });
  kept = texture;
  return texture;
}

namespace {

PiecewiseTexture& Body() {
  static PiecewiseTexture work;
  return work;
}

// One band of rows of the body without its top (skin with soft shading, collarbones, arms and
// painted nails), or, after the last band, its packed rows: the bare body is only copied when a
// level's body chart is made, and its arms' rows are all alike (4 MB packed to about 2).
void DrawBodyPiece(PiecewiseTexture& w, int piece) {
  const int n = kBodyTextureSize;
  if (!w.drawing) w.drawing = std::make_shared<gs::Texture>("BareBody", n, n);
  gs::Texture& t = *w.drawing;
  if (piece >= kBands) {
    w.packed = PackedRows(t.pixels(), n);
    w.drawing.reset();
    w.done = true;
    return;
  }
  const int rows = n / kBands;
  // The torso's rows read their chest points a row at a time; the arms' rows are alike (their
  // colour only changes across), so the first one drawn is copied to the rest.
  ChartRows chest(false, n, 0, n);
  int armRow = -1;
  for (int y = piece * rows; y < (piece + 1) * rows; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
    const bool arm = !(v < kTorsoVMax) && v >= kArmV0 && v < kHandV0;
    gs::Rgba8* row = t.pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
    if (arm && armRow >= 0) {
      std::memcpy(
          row, t.pixels().data() + static_cast<std::size_t>(armRow) * static_cast<std::size_t>(n),
          static_cast<std::size_t>(n) * sizeof(gs::Rgba8));
      continue;
    }
    if (arm) armRow = y;
    const std::span<const ChestPoint> points =
        v < kTorsoVMax ? chest.Chest(y) : std::span<const ChestPoint>();
    // The torso's plain texels (off the collarbones and the shade under the top's line) take
    // their colour from the frontness alone: the 8-bit colour of the last one is kept.
    bool known = false;
    float knownFront = 0.0f;
    gs::Rgba8 knownTexel{};
    for (int x = 0; x < n; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      glm::vec4 col = kSkin;
      if (v < kTorsoVMax) {
        const ChestPoint& cp = points[static_cast<std::size_t>(x)];
        col = Mix(kSkinShade, kSkin, 0.5f + 0.5f * cp.front);
        float ax = std::fabs(cp.xy.x);
        bool plain = true;
        if (ax > 0.02f && ax < 0.12f && std::fabs(cp.xy.y - 1.39f) < 0.02f) {
          float bone =
              std::fabs(cp.xy.y - (1.392f - 0.25f * (ax - 0.07f) * (ax - 0.07f))) - 0.0015f;
          col = Over(col, kSkinShade, 0.28f * cp.front * Coverage(bone, 0.004f));
          plain = false;
        }
        float dy = cp.xy.y - kTopLineY - 0.012f;
        if (std::fabs(dy) < 0.03f) {
          col = Over(col, kSkinShade, 0.25f * std::exp(-dy * dy / 0.0001f));
          plain = false;
        }
        if (plain) {
          if (!known || cp.front != knownFront) {
            knownTexel = ToRgba8(col);
            knownFront = cp.front;
            known = true;
          }
          row[x] = knownTexel;
          continue;
        }
      } else if (arm) {
        // Arms: a little shade on the underside.
        float b = u < 0.5f ? (u - 0.01f) / 0.48f : (u - 0.51f) / 0.48f;
        col = Mix(kSkin, kSkinShade, 0.35f * (0.5f + 0.5f * std::cos(b * 6.2832f)));
      } else if (v >= kHandV0) {
        // Hands: a warmer tint, and pink nails on the top quarter of each fingertip.
        float cc = (v - kHandV0) / (kHandV1 - kHandV0);
        float b = u < 0.5f ? (u - 0.01f) / 0.48f : (u - 0.51f) / 0.48f;
        col = Mix(kSkin, kWarm, 0.12f * Smoothstep(0.6f, 1.0f, cc));
        float across = std::fabs(b - 0.25f) / 0.13f;
        float nail = Smoothstep(0.74f, 0.79f, cc) * (1.0f - Smoothstep(0.8f, 1.0f, across));
        glm::vec4 polish = Mix(Hex(0xFF4F9A), Hex(0xFFD0E6),
                               0.5f * Smoothstep(0.5f, 0.0f, across) * Smoothstep(0.8f, 0.9f, cc));
        col = Over(col, polish, nail);
      }
      StoreTexel(t, x, y, col);
    }
  }
}

bool WorkOutTopRows();

}  // namespace

const PackedRows& BareBody() {
  while (!DrawBareBodyStep()) {
  }
  return Body().packed;
}

namespace {

glm::vec4 ToColor(gs::Rgba8 p) {
  return glm::vec4(p.r, p.g, p.b, p.a) / 255.0f;
}

}  // namespace

bool DrawBareBodyStep() {
  // Where the top lies goes along with the bands of the bare body, so that the first
  // BodyBaseTexture only mixes colours.
  const bool top = WorkOutTopRows();
  return DrawNextPiece(Body(), DrawBodyPiece) && top;
}

namespace {

// What the top does to a texel of the body whatever its colour: the share of the dots and the
// folds' shade. Most of the top covers its texels whole and has no trim there; the texels along
// its edge also have how much of the texel it covers and the share of the trim.
struct TopEdge {
  std::uint32_t index;
  float cover, trim;
};

// The share of the dots of a texel: nearly every texel of the top is off the dots or wholly on
// one, so a byte says which, or that the top stops short of the texel, or that the share is the
// next of the few in between (kept in texel order).
enum class TopDot : std::uint8_t { Off, On, Uncovered, Between };
constexpr float kDotShare = 0.85f;

// The texels of the rows every top reaches, row by row from the first, worked out once a run from
// the chest's chart in as many steps as the bare body's bands (5 bytes a texel and the shares
// between, 1.9 MB): a top of a new colour then only mixes colours.
struct TopWork {
  std::vector<TopDot> dots;
  std::vector<float> shades;
  std::vector<float> between;  // the shares of the texels whose dot is Between, in texel order
  std::vector<TopEdge> edges;  // in texel order
  int rows = -1;               // the rows the top reaches (-1: not yet known)
  int row = 0;
  bool done = false;
};

TopWork& Tops() {
  static TopWork work;
  return work;
}

// Works out the next band of rows of the top; true once all are.
bool WorkOutTopRows() {
  TopWork& work = Tops();
  if (work.done) return true;
  const int n = kBodyTextureSize;
  if (work.rows < 0) {
    work.rows = 0;
    while (work.rows < n &&
           (static_cast<float>(work.rows) + 0.5f) / static_cast<float>(n) < kTorsoVMax &&
           ChestPointAt(n, n / 2, work.rows).xy.y <= kTopLineY + 0.004f)
      ++work.rows;
    const std::size_t texels = static_cast<std::size_t>(work.rows) * static_cast<std::size_t>(n);
    work.dots.assign(texels, TopDot::Uncovered);
    work.shades.assign(texels, 0.0f);
  }
  const int end = std::min(work.rows, work.row + (work.rows + kBands - 1) / kBands);
  ChartRows chest(false, n, 0, n);
  for (; work.row < end; ++work.row) {
    const int y = work.row;
    const std::span<const ChestPoint> points = chest.Chest(y);
    for (int x = 0; x < n; ++x) {
      const ChestPoint& cp = points[static_cast<std::size_t>(x)];
      float line = kTopLineY;
      if (std::fabs(cp.xy.x) < 0.09f)
        line -= 0.006f * std::exp(-(cp.xy.x / 0.03f) * (cp.xy.x / 0.03f)) * cp.front;
      if (cp.xy.y >= line + 0.0008f) continue;
      const auto index = static_cast<std::uint32_t>(y * n + x);
      const float cover = Coverage(cp.xy.y - line, 0.0012f);
      // Polka dots on the top, a soft trim band along its edge, soft folds.
      glm::vec2 g(cp.phi * 0.17f / 0.024f, cp.xy.y / 0.024f);
      if (static_cast<int>(std::floor(g.y)) % 2) g.x += 0.5f;
      glm::vec2 cell = g - glm::floor(g) - glm::vec2(0.5f);
      const float dot = kDotShare * Coverage(glm::length(cell) - 0.16f, 0.08f);
      // A share of -0 mixes to the same colours as one of 0.
      if (dot == 0.0f) {
        work.dots[index] = TopDot::Off;
      } else if (dot == kDotShare) {
        work.dots[index] = TopDot::On;
      } else {
        work.dots[index] = TopDot::Between;
        work.between.push_back(dot);
      }
      const float trim = Clamp01(1.0f - (line - cp.xy.y) / 0.008f);
      if (cover != 1.0f || trim != 0.0f) work.edges.push_back({index, cover, trim});
      float wave =
          std::fabs(FmodOne(cp.phi * 1.43f + cp.xy.y * 6.4f + 100.0f) - 0.5f) * 4.0f - 1.0f;
      work.shades[index] = 0.08f * (1 - cp.front) + 0.012f * wave;
    }
  }
  if (work.row >= work.rows) {
    work.between.shrink_to_fit();
    work.edges.shrink_to_fit();
    work.done = true;
  }
  return work.done;
}

const TopWork& CompleteTop() {
  while (!WorkOutTopRows()) {
  }
  return Tops();
}

}  // namespace

namespace {

// Four floats or ints, one a texel of a run of four.
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

F4 Splat(float v) {
  return F4{v, v, v, v};
}

// A where MASK is all ones, B where it is all zeros.
F4 Select(I4 mask, F4 a, F4 b) {
  I4 ia, ib;
  std::memcpy(&ia, &a, sizeof ia);
  std::memcpy(&ib, &b, sizeof ib);
  const I4 out = (ia & mask) | (ib & ~mask);
  F4 f;
  std::memcpy(&f, &out, sizeof f);
  return f;
}

// A channel of four texels as their bytes (0..255), as ToRgba8 rounds each: clamped to 0..1
// the way Clamp01 clamps, scaled, half added, cut to a whole number.
I4 ChannelBytes(F4 v) {
  const F4 zero = Splat(0.0f), one = Splat(1.0f);
  v = Select(v < zero, zero, v);
  v = Select(v > one, one, v);
  return __builtin_convertvector(v * Splat(255.0f) + Splat(0.5f), I4);
}

// The body chart with a top of colour TOP into PIXELS: the bare body, then the top laid on it.
void DrawBodyChart(glm::vec4 top, std::vector<gs::Rgba8>& pixels) {
  BareBody().UnpackInto(pixels);
  glm::vec4 trim = Mix(top, Hex(0xFFFFFF), 0.55f);
  glm::vec4 white = Hex(0xFFFFFF), black = Hex(0x000000);
  // Where the top covers a texel whole and has no trim, mixing in the trim by nothing and laying
  // the fabric over the skin wholly would give the fabric itself: it is stored as it is.
  const TopWork& work = CompleteTop();
  // Off the dots the fabric is the top's colour itself (mixing in white by nothing), on them the
  // same mix everywhere: only the texels in between mix their own.
  const glm::vec4 onDot = Mix(top, white, kDotShare);
  // A texel wholly covered off or on the dots is its fabric mixed towards black by its shade: the
  // fabric's channels and their steps to black are worked out once, not at every texel, and a run
  // of four such texels is mixed at once, each lane with the very operations of one texel.
  const F4 offR = Splat(top.r), offG = Splat(top.g), offB = Splat(top.b);
  const F4 onR = Splat(onDot.r), onG = Splat(onDot.g), onB = Splat(onDot.b);
  const F4 offToR = Splat(black.r - top.r), offToG = Splat(black.g - top.g),
           offToB = Splat(black.b - top.b);
  const F4 onToR = Splat(black.r - onDot.r), onToG = Splat(black.g - onDot.g),
           onToB = Splat(black.b - onDot.b);
  auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  const std::size_t count = work.dots.size();
  // The texel of the next edge (all of them covered), or past the last texel.
  std::size_t nextEdge = work.edges.empty() ? count : work.edges.front().index;
  auto edge = work.edges.begin();
  auto between = work.between.begin();
  for (std::size_t i = 0; i < count;) {
    if (i + 4 <= count && nextEdge >= i + 4) {
      std::uint32_t four;
      std::memcpy(&four, &work.dots[i], sizeof four);
      static_assert(static_cast<int>(TopDot::Off) == 0 && static_cast<int>(TopDot::On) == 1);
      if ((four & 0xFEFEFEFEu) == 0) {
        const I4 on = -I4{static_cast<int>(four & 1u), static_cast<int>((four >> 8) & 1u),
                          static_cast<int>((four >> 16) & 1u), static_cast<int>(four >> 24)};
        F4 shade;
        std::memcpy(&shade, &work.shades[i], sizeof shade);
        const I4 r = ChannelBytes(Select(on, onR, offR) + Select(on, onToR, offToR) * shade);
        const I4 g = ChannelBytes(Select(on, onG, offG) + Select(on, onToG, offToG) * shade);
        const I4 b = ChannelBytes(Select(on, onB, offB) + Select(on, onToB, offToB) * shade);
        const I4 texels = r | (g << 8) | (b << 16) | I4{-16777216, -16777216, -16777216, -16777216};
        std::memcpy(static_cast<void*>(&pixels[i]), &texels, sizeof texels);
        i += 4;
        continue;
      }
    }
    const TopDot d = work.dots[i];
    if (d == TopDot::Uncovered) {
      ++i;
      continue;
    }
    const float shade = work.shades[i];
    if (i != nextEdge && d != TopDot::Between) {
      const glm::vec4& f = d == TopDot::On ? onDot : top;
      pixels[i] = {byte(f.r + (black.r - f.r) * shade), byte(f.g + (black.g - f.g) * shade),
                   byte(f.b + (black.b - f.b) * shade), 255};
      ++i;
      continue;
    }
    glm::vec4 fabric = d == TopDot::Off  ? top
                       : d == TopDot::On ? onDot
                                         : Mix(top, white, *between++);
    auto& px = pixels[i];
    if (edge != work.edges.end() && edge->index == i) {
      fabric = Mix(fabric, trim, edge->trim);
      fabric = Mix(fabric, black, shade);
      px = ToRgba8(Over(ToColor(px), fabric, edge->cover));
      ++edge;
      nextEdge = edge != work.edges.end() ? edge->index : count;
    } else {
      fabric = Mix(fabric, black, shade);
      px = ToRgba8(glm::vec4(glm::vec3(fabric), 1.0f));
    }
    ++i;
  }
}

// Made once per top colour and found again while someone holds it (the level build asks for it
// several times and holds it meanwhile): every level scene has a top of its own, so in the cycle
// of levels an older one is never asked for again, and a body of the level before would only
// sit next to the one being built. The bare body is drawn once and the top drawn on a copy.
struct KeptBody {
  std::tuple<float, float, float> key{-1.0f, -1.0f, -1.0f};
  std::weak_ptr<gs::Texture> texture;

  gs::TexturePtr Alive(glm::vec4 top) const {
    return key == std::tuple<float, float, float>{top.r, top.g, top.b} ? texture.lock() : nullptr;
  }
};
KeptBody& Kept() {
  static KeptBody kept;
  return kept;
}

}  // namespace

gs::TexturePtr BodyBaseTexture(glm::vec4 top) {
  if (gs::TexturePtr alive = Kept().Alive(top)) return alive;
  const int n = BareBody().width();
  auto texture = std::make_shared<gs::Texture>(
      "BodyBase", n, n, gs::Texture::kDrawn,
      [top](std::vector<gs::Rgba8>& pixels) { DrawBodyChart(top, pixels); });
  Kept() = {{top.r, top.g, top.b}, texture};
  return texture;
}

int DrawBodyBaseInto(glm::vec4 top, std::vector<gs::Rgba8>& pixels) {
  if (gs::TexturePtr alive = Kept().Alive(top)) {
    pixels = alive->pixels();
    return alive->width();
  }
  DrawBodyChart(top, pixels);
  return BareBody().width();
}

namespace {

// What the strands do to the hair whatever its colour: their noise down each column (made per a
// few rows and looked up) and how far the shine bands lift each texel towards the light. The
// same for every hair, so worked out once a run (1 MB); a hair then only mixes its colours.
struct HairLight {
  static constexpr int kRowsOfNoise = 16;
  std::vector<float> strandNoise, fineNoise, shine;

  float Lookup(const std::vector<float>& t, int x, float v) const {
    const int n = kHairTextureSize;
    float fr = v * kRowsOfNoise;
    int r = std::min(kRowsOfNoise - 1, static_cast<int>(fr));
    float f = fr - static_cast<float>(r);
    return t[static_cast<std::size_t>(r * n + x)] * (1 - f) +
           t[static_cast<std::size_t>((r + 1) * n + x)] * f;
  }
};

const HairLight& HairLightOf() {
  static const HairLight light = [] {
    const int n = kHairTextureSize;
    const int rowsOfNoise = HairLight::kRowsOfNoise;
    HairLight out;
    // Strands run along v: their noise changes slowly down a strand.
    out.strandNoise.resize(static_cast<std::size_t>(n * (rowsOfNoise + 1)));
    out.fineNoise.resize(static_cast<std::size_t>(n * (rowsOfNoise + 1)));
    for (int r = 0; r <= rowsOfNoise; ++r)
      for (int x = 0; x < n; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
        float v = static_cast<float>(r) / rowsOfNoise;
        out.strandNoise[static_cast<std::size_t>(r * n + x)] =
            Fbm({u * 110.0f, v * 3.0f * rowsOfNoise / 16.0f}, 5u, 4);
        out.fineNoise[static_cast<std::size_t>(r * n + x)] = ValueNoise({u * 420.0f, v * 6.0f}, 9u);
      }
    // The shine bands' wave depends only on the column.
    std::vector<float> waves(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      waves[static_cast<std::size_t>(x)] =
          0.012f * std::sin(u * 62.0f) + 0.008f * std::sin(u * 23.0f + 1.3f);
    }
    // exp(-z^2) is exactly zero in floats well before |z| reaches 11.
    auto band = [](float z) { return std::fabs(z) > 11.0f ? 0.0f : std::exp(-std::pow(z, 2.0f)); };
    out.shine.resize(static_cast<std::size_t>(n * n));
    ForEachTexel(n, n, [&](int x, int y, glm::vec2 uv) {
      float strands = out.Lookup(out.strandNoise, x, uv.y);
      // A shine band round the crown, and one lower on the hanging part.
      const float wave = waves[static_cast<std::size_t>(x)];
      float shine =
          band((uv.y - 0.80f - wave) / 0.028f) + 0.35f * band((uv.y - 0.36f - wave) / 0.03f);
      out.shine[static_cast<std::size_t>(y * n + x)] = 0.45f * shine * (0.6f + 0.4f * strands);
    });
    return out;
  }();
  return light;
}

}  // namespace

gs::TexturePtr HairTexture(glm::vec4 root, glm::vec4 tips) {
  // Drawn anew each call: the level scenes keep theirs (see kept_hair.h).
  const int n = kHairTextureSize;
  auto hair = std::make_shared<gs::Texture>("Hair", n, n);
  const HairLight& light = HairLightOf();
  const auto at = [](int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(kHairTextureSize);
  };
  for (int y = 0; y < n; ++y) {
    // All but the strands' noise and the shine is the same along a row, so it is worked out once
    // a row (the same operations a texel at a time would do).
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
    const float fr = v * HairLight::kRowsOfNoise;
    const int r = std::min(HairLight::kRowsOfNoise - 1, static_cast<int>(fr));
    const float f = fr - static_cast<float>(r);
    const float* strands0 = light.strandNoise.data() + at(r);
    const float* strands1 = light.strandNoise.data() + at(r + 1);
    const float* fine0 = light.fineNoise.data() + at(r);
    const float* fine1 = light.fineNoise.data() + at(r + 1);
    const float* shine = light.shine.data() + at(y);
    const glm::vec4 base = Mix(tips, root, Smoothstep(0.08f, 0.5f, v));
    const glm::vec3 toLight = glm::mix(glm::vec3(base), glm::vec3(1.0f, 0.95f, 0.85f), 0.55f);
    // Slightly darker at the roots along the parting.
    const float roots = 1.0f - 0.18f * Smoothstep(0.9f, 1.0f, v);
    for (int x = 0; x < n; ++x) {
      const float strands = strands0[x] * (1 - f) + strands1[x] * f;
      const float fine = fine0[x] * (1 - f) + fine1[x] * f;
      float shade = 0.72f + 0.38f * strands + 0.1f * (fine - 0.5f);
      glm::vec3 col = glm::vec3(base) * shade;
      col = glm::mix(col, toLight, shine[x]);
      col *= roots;
      StoreTexel(*hair, x, y, glm::vec4(glm::clamp(col, 0.0f, 1.0f), 1.0f));
    }
  }
  hair->MarkAllDirty();
  return hair;
}

gs::TexturePtr EyeTexture(glm::vec4 iris, int style) {
  static std::map<std::tuple<float, float, float, int>, gs::TexturePtr> cache;
  auto& slot = cache[{iris.r, iris.g, iris.b, style}];
  if (slot) return slot;
  const int n = 256;
  PixelCanvas c(n, n, Hex(0xFBF8F7));
  // The iris sits a little low (the lens stage aims at the same point), big and round.
  const glm::vec2 center(0.5f, 0.5f - 0.002f / (2.0f * kEyeHalfHeight));
  const float ri = 0.72f * kEyeHalfHeight, rp = style == 1 ? 0.0f : 0.44f * ri;
  const glm::vec4 deep = Mix(iris, Hex(0x000000), 0.55f);
  const glm::vec4 glow = Mix(iris, Hex(0xFFFFFF), 0.45f);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    glm::vec4 col = Hex(0xFDFBFB);
    // The upper lid's shadow on the eyeball and a soft lilac grey towards the corners.
    col = Mix(col, Hex(0xC9BCCB), Smoothstep(0.6f, 0.98f, uv.y) * 0.75f);
    float edge = glm::length((uv - glm::vec2(0.5f)) * 2.0f);
    col = Mix(col, Hex(0xDCCFD8), Smoothstep(0.55f, 1.0f, edge) * 0.6f);
    // The iris is round on the eye, an ellipse in the chart (the eye is wider than tall).
    glm::vec2 d = (uv - center) * glm::vec2(2.0f * kEyeHalfWidth, 2.0f * kEyeHalfHeight);
    float r = glm::length(d);
    if (r < ri + 0.0006f) {
      float t = r / ri;
      // Dark at the top under the lid, a glow low in the iris, fine fibres and a dark rim.
      float low = Clamp01(0.5f - d.y / (2.0f * ri));
      glm::vec4 irisCol = Mix(deep, iris, Smoothstep(0.15f, 0.75f, low));
      irisCol = Mix(irisCol, glow, 0.6f * Smoothstep(0.55f, 1.0f, low) * Smoothstep(0.3f, 0.8f, t));
      float fibers = 0.86f + 0.14f * ValueNoise({std::atan2(d.y, d.x) * 16.0f, t * 3.0f}, 3u);
      irisCol = glm::vec4(glm::vec3(irisCol) * fibers, 1.0f);
      irisCol = Mix(irisCol, Mix(iris, Hex(0x000000), 0.78f), Smoothstep(0.78f, 0.97f, t));
      col = Mix(col, irisCol, Coverage(r - ri, 0.0005f));
      if (style == 1) {
        // A slit pupil and a pale ring.
        float slit = glm::length(d / glm::vec2(0.0013f, 0.0072f)) - 1.0f;
        col = Mix(col, Hex(0x120608), Coverage(slit * 0.0013f, 0.0003f));
        col = Mix(col, Hex(0xFFF2C0), 0.5f * Clamp01(1.0f - std::fabs(t - 0.62f) / 0.06f));
      } else {
        col = Mix(col, Hex(0x0E080C), Coverage(r - rp, 0.0004f));
      }
    }
    // A big catch-light up and to the side, a small one below, a soft arc of light low down.
    glm::vec2 h1 = d - glm::vec2(0.36f * ri, 0.38f * ri),
              h2 = d - glm::vec2(-0.34f * ri, -0.3f * ri);
    col = Mix(col, Hex(0xFFFFFF),
              Coverage(glm::length(h1 / glm::vec2(1.0f, 0.85f)) - 0.27f * ri, 0.0004f));
    col = Mix(col, Hex(0xFFFFFF), 0.9f * Coverage(glm::length(h2) - 0.11f * ri, 0.0004f));
    if (r < ri && d.y < 0) {
      float arc = Clamp01(1.0f - std::fabs(r / ri - 0.8f) / 0.08f);
      col = Mix(col, Hex(0xFFFFFF), 0.22f * arc * Smoothstep(0.0f, -0.6f * ri, d.y));
    }
    c.At(x, y) = col;
  });
  slot = c.ToTexture("Eye");
  return slot;
}

}  // namespace content::character
