// The face and body designs.
#include "content/character/designs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/character/body_shape.h"
#include "content/character/head_shape.h"
#include "content/procedural/pixels.h"

namespace content::character {
namespace {

// Turns a chart, a kind name and a palette into a Design: a coordinate box, a zone function that
// is negative inside the painted area, and a colour function giving the straight-alpha colour of
// one surface point. MakeDesign turns away an empty palette and then calls one builder, so the
// builders can read colors[0] unchecked. Turns, dot centres and scattered items are worked out
// once per design and captured by value, so the functions outlive the builder's locals. Shapes are
// approximate distances in metres, joined with min, intersected or cut with max, and given soft
// edges by Coverage.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kAa = 0.0007f;  // soft edge of crisp shapes, metres

// A rotation by a fixed angle (degrees, counter-clockwise), its cosine and sine worked out once
// rather than at every texel.
struct Turn {
  explicit Turn(float degrees) {
    float a = degrees * kPi / 180.0f;
    c = std::cos(a);
    s = std::sin(a);
  }
  // Turns the sample point, not the shape, so a shape measured in the result appears turned the
  // other way: Turn(90) takes (1, 0) to (0, 1). Callers subtract the shape's centre first, since
  // the rotation is about the origin.
  glm::vec2 operator()(glm::vec2 p) const { return {c * p.x - s * p.y, s * p.x + c * p.y}; }
  float c = 1, s = 0;
};

// The turns of a mirrored pair of shapes: by -DEGREES on the left (side -1), DEGREES on the right.
struct SideTurns {
  explicit SideTurns(float degrees) : left(-1.0f * degrees), right(1.0f * degrees) {}
  // A side of exactly 0 counts as right, matching the callers that derive the side from p.x < 0.
  const Turn& operator[](float sx) const { return sx < 0 ? left : right; }
  Turn left, right;
};

// Wraps round the palette, so item numbers may run past its end: index 5 of three colours gives
// colour 2. COLORS must not be empty, or the remainder divides by zero.
glm::vec4 ColorAt(const std::vector<glm::vec4>& colors, std::size_t i) {
  return colors[i % colors.size()];
}

// Lays one straight-alpha colour over another. With both alphas at 0.5 the result has alpha 0.75,
// made of two thirds ABOVE and one third BELOW.
glm::vec4 Over(glm::vec4 below, glm::vec4 above) {
  float a = above.a + below.a * (1 - above.a);
  // Both layers are fully transparent here, and the division by the combined alpha below would be
  // 0 / 0.
  if (a <= 0) return glm::vec4(0.0f);
  glm::vec3 rgb = (glm::vec3(above) * above.a + glm::vec3(below) * below.a * (1 - above.a)) / a;
  return {rgb, a};
}

glm::vec4 Lighten(glm::vec4 c, float t) {
  // The white it mixes towards carries the colour's own alpha, so the opacity stays as it was;
  // Darken does the same with black.
  return Mix(c, glm::vec4(1, 1, 1, c.a), t);
}
glm::vec4 Darken(glm::vec4 c, float t) {
  return Mix(c, glm::vec4(0, 0, 0, c.a), t);
}

// An outline colour that keeps a light colour readable on pale skin: a deep plum for light
// colours, a darker shade of the colour itself for the others.
glm::vec4 InkFor(glm::vec4 c) {
  // The weights add up to 1, so white has luma 1 and pure yellow 0.89, both over the 0.68 limit,
  // while pure green at 0.59 falls under it and is just darkened.
  float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return luma > 0.68f ? Mix(Hex(0x4A2140), Darken(c, 0.6f), 0.35f) : Darken(c, 0.45f);
}

// Scattered items on a jittered grid inside a zone: calls F(centre, index, hash) for each.
template <class F>
void Scatter(glm::vec2 lo, glm::vec2 hi, float cell, std::uint32_t seed, F&& f) {
  // Rounding up covers the whole zone but lets the last column and row reach past HI, so callers
  // drop unwanted centres with their own zone test. The star zone, 0.128 by 0.042 with cells of
  // 0.0115, gives 12 columns and 4 rows.
  int nx = static_cast<int>(std::ceil((hi.x - lo.x) / cell));
  int ny = static_cast<int>(std::ceil((hi.y - lo.y) / cell));
  int index = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // Offsetting the seed gives x, y and the hash passed to F a separate draw for the same cell.
      float hx = Hash01(i, j, seed), hy = Hash01(i, j, seed + 7u);
      float odd = (j % 2) ? 0.5f : 0.0f;
      // The jitter spans half a cell, which keeps neighbours from bunching up. With hashes from 0
      // to 1, even rows land 0.25 to 0.75 of the way across their cell and odd rows 0.5 to 1, so
      // the columns don't line up.
      glm::vec2 c(lo.x + (static_cast<float>(i) + 0.25f + odd * 0.5f + hx * 0.5f) * cell,
                  lo.y + (static_cast<float>(j) + 0.25f + hy * 0.5f) * cell);
      // The index advances for cells the caller rejects too, so an item's colour and hashed size
      // depend on its cell and not on how many items before it were kept.
      f(c, index++, Hash01(i, j, seed + 13u));
    }
}

// One scattered shape, made while the design is built. Its turn is stored with it so that the
// colour functions, which loop over the items at each texel, need no sine or cosine.
struct Item {
  Item(glm::vec2 centre, float size, float angle, int color)
      : c(centre), size(size), angle(angle), color(color), turn(angle) {}
  glm::vec2 c;
  float size, angle;
  int color;
  Turn turn;  // by ANGLE
};

// ---- face

// Lips: upper-lip top, mouth line and lower-lip bottom at face x.
float LipsSd(glm::vec2 p) {
  float w = kMouthHalfWidth;
  // The clamp keeps k from going below 0 beyond the mouth corners, where the fractional powers
  // below would give NaN.
  float nx = std::clamp(p.x / w, -1.0f, 1.0f);
  float k = 1.0f - nx * nx;
  // k is 1 at the middle and 0 at the corners, so both lips thin out to the mouth line there. The
  // narrow exponential dips the middle of the upper lip: at x = 0 the top is 0.0074 - 0.0014 =
  // 0.0060 above the mouth line and the bottom 0.0098 below it.
  float top = kMouthY + MouthCurve(p.x) + 0.0074f * std::pow(k, 0.55f) -
              0.0014f * std::exp(-std::pow(p.x / 0.0035f, 2.0f));
  float bottom = kMouthY + MouthCurve(p.x) - 0.0098f * std::pow(k, 0.65f);
  float d = std::max({p.y - top, bottom - p.y, std::fabs(p.x) - w});
  return d;
}

Design Blush(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Blush";
  d.box = {-0.08f, -0.056f, 0.08f, -0.004f};
  auto ellipse = [turn = SideTurns(-14.0f)](glm::vec2 p, float sx) {
    // The offset and the turn are both mirrored by side, so one formula draws two symmetric
    // cheeks. The result is a ratio: 0 at the centre, 1 on the ellipse.
    glm::vec2 q = turn[sx](p - glm::vec2(sx * kCheekX, kCheekY - 0.002f));
    return glm::length(q / glm::vec2(0.021f, 0.0145f));
  };
  d.zone = [ellipse](glm::vec2 p) {
    // Scaling the ratio by the short radius gives metres. It is exact along that axis and too
    // small along the long one: at twice the ellipse's size there it says 0.0145 where the true
    // distance is 0.021.
    return (std::min(ellipse(p, -1), ellipse(p, 1)) - 1.0f) * 0.0145f;
  };
  d.faceColor = [ellipse, colors](const FacePoint& fp) {
    float e = std::min(ellipse(fp.xy, -1), ellipse(fp.xy, 1));
    // Full strength up to 0.62 of the ellipse, then fading to nothing on its edge, so the colour
    // ends where the zone does.
    float a = 0.85f * (1.0f - Smoothstep(0.62f, 1.0f, e));
    glm::vec4 c = colors[0];
    // A touch of shimmer on the cheekbone.
    float shine =
        0.25f * std::exp(-std::pow((e - 0.35f) / 0.2f, 2.0f)) * Smoothstep(-0.04f, -0.02f, fp.xy.y);
    return glm::vec4(glm::vec3(Lighten(c, shine)), a);
  };
  return d;
}

Design Lips(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Lips";
  d.box = {-0.034f, kMouthY - 0.017f, 0.034f, kMouthY + 0.014f};
  // Reaches 2.2 mm past the painted lips, so the zone is a little more generous than the colour.
  d.zone = [](glm::vec2 p) { return LipsSd(p) - 0.0022f; };
  d.faceColor = [colors](const FacePoint& fp) {
    glm::vec2 p = fp.xy;
    float sd = LipsSd(p);
    float a = Coverage(sd, kAa) * 0.95f;
    if (a <= 0) return glm::vec4(0.0f);
    // A touch deeper than the palette colour, so even a pink reads on the natural lips.
    glm::vec4 c = Darken(colors[0], 0.1f);
    bool lower = p.y < kMouthY + MouthCurve(p.x);
    // With a single colour the lower lip takes it undarkened, which sets it slightly apart from
    // the upper lip.
    if (lower) c = colors.size() > 1 ? Darken(colors[1], 0.1f) : colors[0];
    // Darker line between the lips, a glossy highlight on the lower lip.
    // As wide as the bare lips' parted middle, so the gap still shows through the colour.
    float nx = std::clamp(p.x / kMouthHalfWidth, -1.0f, 1.0f), k = 1.0f - nx * nx;
    // k cubed keeps the widening near the middle of the mouth: the line is solid to 0.00075 from
    // its centre at x = 0 and gone by 0.00145, against 0.0004 and 0.0011 at the corners.
    float gap = 0.00035f * k * k * k;
    float line = 1.0f - Smoothstep(0.0004f + gap, 0.0011f + gap,
                                   std::fabs(p.y - (kMouthY + MouthCurve(p.x) + 0.0004f)));
    c = Mix(c, Darken(colors[0], 0.55f), line * 0.85f);
    // A soft spot 6 mm to one side of the middle and 4.8 mm below the mouth line. It is not
    // mirrored, so the lips shine on one side.
    float gloss = std::exp(-std::pow((p.x - 0.006f) / 0.0055f, 2.0f) -
                           std::pow((p.y - (kMouthY - 0.0048f)) / 0.0019f, 2.0f));
    c = Lighten(c, gloss * 0.55f);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

Design Eyeshadow(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Eyeshadow";
  d.box = {-0.078f, kEyeY - 0.014f, 0.078f, kEyeY + 0.04f};
  d.lids = true;
  // The shadow: a wide ellipse over the eye with the eye (and its lid) cut out.
  auto shape = [turn = SideTurns(8.0f)](glm::vec2 p, float sx) {
    glm::vec2 q(p.x - sx * kEyeX, p.y - kEyeY);
    const glm::vec2 radii(kEyeHalfWidth * 1.41f, kEyeHalfHeight * 1.3f);
    // The large ellipse sits outward and above the eye centre by fractions of the eye's own size,
    // so it follows the eye constants when they change.
    glm::vec2 big = turn[sx](q - glm::vec2(sx * 0.2f * kEyeHalfWidth, 0.34f * kEyeHalfHeight));
    float outer = (glm::length(big / radii) - 1.0f) * radii.y;
    float eye = (glm::length(q / glm::vec2(kEyeHalfWidth * 1.14f + 0.0015f,
                                           kEyeHalfHeight * 1.14f + 0.0018f)) -
                 1.0f) *
                0.012f;
    // Positive more than 1 mm below the eye's centre line, which cuts the shadow off there.
    float lowerCut = -(q.y + 0.001f);
    // The max intersects the large ellipse with the outside of the eye (hence the minus sign) and
    // with the half above the cut.
    return std::max({outer, -eye, lowerCut});
  };
  d.zone = [shape](glm::vec2 p) { return std::min(shape(p, -1), shape(p, 1)) - 0.0015f; };
  d.faceColor = [shape, colors](const FacePoint& fp) {
    glm::vec4 c0 = colors[0], c1 = colors.size() > 1 ? colors[1] : Lighten(colors[0], 0.35f);
    if (fp.lid >= 0) {
      // Eyelid points are coloured by their lid parameter r alone, before the face shape is
      // tested; the shape has the eye cut out, so it would leave the lids bare.
      float a = 0.9f * (1.0f - Smoothstep(0.72f, 0.86f, fp.r));
      return glm::vec4(glm::vec3(c0), a);
    }
    float sd = std::min(shape(fp.xy, -1), shape(fp.xy, 1));
    // A soft edge 3 mm wide: full at sd = -0.0015, half at 0 and nothing at 0.0015. The zone is
    // grown by the same 0.0015, so it takes in the whole fade.
    float a = 0.9f * Clamp01(0.5f - sd / 0.003f);
    // Stays at the first colour up to 0.6 of the eye's half height above its centre and reaches
    // the second at 1.35.
    float up = Clamp01((fp.xy.y - kEyeY - 0.6f * kEyeHalfHeight) / (0.75f * kEyeHalfHeight));
    return glm::vec4(glm::vec3(Mix(c0, c1, up)), a);
  };
  return d;
}

Design Butterfly(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Butterfly";
  d.box = {-0.09f, -0.058f, 0.09f, 0.058f};
  d.lids = true;
  auto upper = [turn = SideTurns(28.0f)](glm::vec2 p, float sx) {
    glm::vec2 q = turn[sx](p - glm::vec2(sx * 0.043f, 0.017f));
    return glm::length(q / glm::vec2(0.037f, 0.029f));
  };
  auto lower = [turn = SideTurns(-28.0f)](glm::vec2 p, float sx) {
    glm::vec2 q = turn[sx](p - glm::vec2(sx * 0.037f, -0.030f));
    return glm::length(q / glm::vec2(0.025f, 0.019f));
  };
  // The wing pair is picked by the sign of x, so a texel is tested against its own side only; the
  // mirrored turns make both halves match at the middle. Each ratio is scaled by its wing's short
  // radius before the min, so that both are in metres.
  auto wingSd = [upper, lower](glm::vec2 p) {
    float sx = p.x < 0 ? -1.0f : 1.0f;
    return std::min((upper(p, sx) - 1.0f) * 0.029f, (lower(p, sx) - 1.0f) * 0.019f);
  };
  auto bodySd = [](glm::vec2 p) { return SdSegment(p, {0.0f, 0.030f}, {0.0f, -0.024f}) - 0.0042f; };
  d.zone = [wingSd, bodySd](glm::vec2 p) { return std::min(wingSd(p), bodySd(p)) - 0.002f; };
  // The dots along the upper wings' edges, left wing first.
  std::array<glm::vec2, 14> dotCentres;
  constexpr float kDotReach = 0.0024f + kAa;
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    for (int k = 0; k < 7; ++k) {
      // t runs from 0 to 1 over seven dots, so the angle sweeps from -0.9 to 0.9 radians. The
      // middle dot, k = 3, has angle 0 and lands at (0.072, 0.023) on the right wing.
      float t = static_cast<float>(k) / 6.0f;
      float aa = (-0.9f + 1.8f * t);
      dotCentres[static_cast<std::size_t>(side * 7 + k)] =
          glm::vec2(sx * (0.043f + 0.029f * std::cos(aa)), 0.017f + 0.024f * std::sin(aa) + 0.006f);
    }
  }
  d.faceColor = [=](const FacePoint& fp) {
    glm::vec2 p = fp.xy;
    glm::vec4 c0 = colors[0];
    glm::vec4 c1 = colors.size() > 1 ? colors[1] : Lighten(c0, 0.4f);
    glm::vec4 c2 = colors.size() > 2 ? colors[2] : Hex(0xFFFFFF);
    if (fp.lid >= 0)
      return glm::vec4(glm::vec3(c0), 0.95f * (1.0f - Smoothstep(0.74f, 0.88f, fp.r)));
    float sx = p.x < 0 ? -1.0f : 1.0f;
    float wsd = wingSd(p), bsd = bodySd(p);
    float sd = std::min(wsd, bsd);
    float a = Coverage(sd, kAa) * 0.96f;
    if (a <= 0) return glm::vec4(0.0f);
    // Taken from the nearer wing's centre, 0 there and 1 on the edge, so the first colour fills
    // the middle of each wing and the second its border.
    float e = std::min(upper(p, sx), lower(p, sx));
    glm::vec4 c = Mix(c0, c1, Smoothstep(0.25f, 0.95f, e));
    // Veins from the body outward, dots along the wing edges, a dark rim.
    float ang = std::atan2(p.y - 0.0f, std::fabs(p.x));
    // Using |x| keeps the angle within 90 degrees either way, where sin(5 * angle) is 0 at 0, 36
    // and 72 degrees up and down: five veins a side, the same on both.
    float vein = 1.0f - Smoothstep(0.0f, 0.06f, std::fabs(std::sin(ang * 5.0f)));
    c = Mix(c, Darken(c0, 0.35f), vein * 0.35f * Smoothstep(0.3f, 0.6f, e));
    float dots = 0;
    for (int k = 0; k < 7; ++k) {
      // The offset must match how the centres were stored, left wing in 0 to 6 and right wing in 7
      // to 13.
      const glm::vec2 dc = dotCentres[static_cast<std::size_t>((sx < 0 ? 0 : 7) + k)];
      // A dot further off than its radius and the whole soft edge along either axis covers
      // nothing (its coverage is 0 from half the edge out), and taking 0 leaves DOTS as it is.
      if (std::fabs(p.x - dc.x) > kDotReach || std::fabs(p.y - dc.y) > kDotReach) continue;
      dots = std::max(dots, Coverage(SdCircle(p - dc, 0.0024f), kAa));
    }
    c = Mix(c, c2, dots);
    // Left out inside the body, where the wing edges run underneath and would otherwise draw lines
    // across it.
    float rim = Coverage(std::fabs(wsd) - 0.0011f, kAa) * (bsd > 0 ? 1.0f : 0.0f);
    c = Mix(c, Darken(c0, 0.6f), rim);
    // Comes last so that the body covers the wing colours, veins, dots and rim.
    if (bsd < 0) c = Mix(Darken(c1, 0.5f), c2, 0.25f);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

Design Stars(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Stars";
  const glm::vec2 center(0.0f, -0.013f), radii(0.064f, 0.021f);
  d.box = {center.x - radii.x, center.y - radii.y, center.x + radii.x, center.y + radii.y};
  auto zoneSd = [center, radii](glm::vec2 p) {
    return (glm::length((p - center) / radii) - 1.0f) * radii.y;
  };
  d.zone = zoneSd;
  std::vector<Item> items;
  Scatter(center - radii, center + radii, 0.0115f, 41u, [&](glm::vec2 c, int i, float h) {
    // Keeps centres at least 4 mm inside the ellipse, so that stars don't hang far over its edge,
    // and leaves out cells with a low hash so that the pattern has gaps.
    if (zoneSd(c) > -0.004f || h < 0.12f) return;
    items.push_back({c, 0.0039f + 0.0016f * Hash01(i, 3, 5u), 360.0f * Hash01(i, 4, 5u), i});
  });
  d.faceColor = [items, colors](const FacePoint& fp) {
    glm::vec4 out(0.0f);
    for (const Item& it : items) {
      glm::vec2 q = fp.xy - it.c;
      // A cheap box test before the costlier star distance. The factor has to leave room for the
      // star's points at any turn and for its soft edge, or stars would be clipped square; raise
      // it if either grows.
      if (std::fabs(q.x) > it.size * 1.4f || std::fabs(q.y) > it.size * 1.4f) continue;
      float sd = SdStar(it.turn(q), it.size, it.size * 0.47f, 5);
      float a = Coverage(sd - 0.0004f, kAa * 0.8f) * 0.97f;
      if (a <= 0) continue;
      glm::vec4 c = ColorAt(colors, static_cast<std::size_t>(it.color));
      float rim = Coverage(-sd - 0.00055f, kAa * 0.6f);
      // Items are painted in list order, so where two overlap the later one lies on top.
      out = Over(out, glm::vec4(glm::vec3(Mix(InkFor(c), c, rim)), a));
    }
    return out;
  };
  return d;
}

Design Freckles(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Freckles";
  // A band over the nose and both cheeks, dotted with freckles of two sizes and a few hearts.
  const glm::vec2 center(0.0f, -0.02f), radii(0.07f, 0.019f);
  d.box = {center.x - radii.x, center.y - radii.y, center.x + radii.x, center.y + radii.y};
  auto zoneSd = [center, radii](glm::vec2 p) {
    glm::vec2 q = p - center;
    // Bending the sample point down bends the band up: at x = 0.06 it rises by 1.4 * 0.0036, about
    // 5 mm. The ellipse is thinner out there, so the bent band still fits the plain box above.
    q.y -= 1.4f * q.x * q.x;  // follows the cheekbones up
    return (glm::length(q / radii) - 1.0f) * radii.y;
  };
  d.zone = zoneSd;
  std::vector<Item> items;
  Scatter(center - radii, center + radii + glm::vec2(0, 0.008f), 0.0088f, 57u,
          [&](glm::vec2 c, int i, float h) {
            // The same bent zone decides here, so the freckles follow the curve although the grid
            // itself is straight.
            if (zoneSd(c) > -0.003f || h < 0.18f) return;
            bool heart = Hash01(i, 2, 21u) < 0.12f;
            items.push_back({c, heart ? 0.0048f : 0.0021f + 0.0013f * Hash01(i, 3, 21u),
                             heart ? -15.0f + 30.0f * Hash01(i, 4, 21u) : -1.0f, i});
          });
  d.faceColor = [items, colors](const FacePoint& fp) {
    glm::vec4 out(0.0f);
    for (const Item& it : items) {
      glm::vec2 q = fp.xy - it.c;
      if (std::fabs(q.x) > it.size * 1.6f || std::fabs(q.y) > it.size * 1.6f) continue;
      bool heart = it.angle > -1.0f;
      float sd = heart ? SdHeart(it.turn(q), it.size) : SdCircle(q, it.size);
      float a = Coverage(sd, kAa * 0.7f) * (heart ? 0.97f : 0.9f);
      if (a <= 0) continue;
      glm::vec4 c = ColorAt(colors, static_cast<std::size_t>(it.color));
      if (heart)
        c = colors.size() > 1 ? colors[1] : Lighten(c, 0.3f);
      else if (colors.size() > 1)
        c = colors[0];
      float rim = Coverage(-sd - 0.0005f, kAa * 0.6f);
      out = Over(out, glm::vec4(glm::vec3(heart ? Mix(InkFor(c), c, rim) : c), a));
    }
    return out;
  };
  return d;
}

Design Gradient(std::vector<glm::vec4> colors) {
  Design d;
  d.kind = "Gradient";
  d.lids = true;
  // A wash from the temples over the eyes, fading through the colours from top to bottom, with
  // a soft glitter line along its lower edge.
  auto shape = [turn = SideTurns(18.0f)](glm::vec2 p, float sx) {
    glm::vec2 q = turn[sx](p - glm::vec2(sx * 0.047f, kEyeY + 0.006f));
    return (glm::length(q / glm::vec2(0.036f, 0.024f)) - 1.0f) * 0.024f;
  };
  d.box = {-0.088f, kEyeY - 0.022f, 0.088f, kEyeY + 0.034f};
  d.zone = [shape](glm::vec2 p) { return std::min(shape(p, -1), shape(p, 1)); };
  d.faceColor = [shape, colors](const FacePoint& fp) {
    auto at = [&](float t) {
      // Spreads t over the steps between colours: with three colours, t = 0.75 gives x = 1.5, half
      // way from the second to the third.
      float x = Clamp01(t) * static_cast<float>(colors.size() - 1);
      std::size_t i = static_cast<std::size_t>(std::floor(x));
      // Catches t = 1 and a palette of one colour, where there is no next colour to mix with.
      if (i + 1 >= colors.size()) return colors.back();
      return Mix(colors[i], colors[i + 1], Smoothstep(0.0f, 1.0f, x - static_cast<float>(i)));
    };
    if (fp.lid >= 0)
      return glm::vec4(glm::vec3(colors[0]), 0.92f * (1.0f - Smoothstep(0.74f, 0.88f, fp.r)));
    float sd = std::min(shape(fp.xy, -1), shape(fp.xy, 1));
    float a = 0.93f * Clamp01(0.5f - sd / 0.0025f);
    if (a <= 0) return glm::vec4(0.0f);
    // 0 from 0.030 above the eye centre and 1 from 0.016 below it, so the palette's first colour
    // is at the top. The lids use that colour too.
    float t = 1.0f - Clamp01((fp.xy.y - (kEyeY - 0.016f)) / 0.046f);
    glm::vec4 c = at(t);
    // Hashing coordinates cut into steps of 1 / 2500 m makes grains of 0.4 mm that stay put on the
    // face whatever the chart's size.
    float sparkle =
        Hash01(static_cast<int>(fp.xy.x * 2500.0f), static_cast<int>(fp.xy.y * 2500.0f), 33u);
    if (sd > -0.004f && sparkle > 0.8f) c = Lighten(c, 0.65f);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

// ---- body

constexpr float kChestY = 1.335f;

Design Hearts(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Hearts";
  const glm::vec2 center(0.0f, kChestY), half(0.128f, 0.048f);
  d.box = {-half.x, center.y - half.y, half.x, center.y + half.y};
  auto zoneSd = [center, half](glm::vec2 p) { return SdRoundedBox(p - center, half, 0.03f); };
  d.zone = zoneSd;
  std::vector<Item> items;
  Scatter(center - half, center + half, 0.031f, 77u, [&](glm::vec2 c, int i, float h) {
    // The margin is wider than for the face designs because the hearts are larger, up to about
    // 0.013.
    if (zoneSd(c) > -0.011f || h < 0.08f) return;
    items.push_back(
        {c, 0.0085f + 0.0045f * Hash01(i, 1, 9u), -22.0f + 44.0f * Hash01(i, 2, 9u), i});
  });
  d.chestColor = [items, colors](const ChestPoint& cp) {
    glm::vec4 out(0.0f);
    for (const Item& it : items) {
      glm::vec2 q = cp.xy - it.c;
      if (std::fabs(q.x) > it.size * 1.5f || std::fabs(q.y) > it.size * 1.5f) continue;
      glm::vec2 r = it.turn(q);
      float sd = SdHeart(r, it.size);
      float a = Coverage(sd - 0.0008f, kAa) * 0.97f;
      if (a <= 0) continue;
      glm::vec4 c = ColorAt(colors, static_cast<std::size_t>(it.color));
      float shine = Coverage(SdCircle(r - glm::vec2(-0.35f, 0.25f) * it.size, it.size * 0.2f), kAa);
      c = Lighten(c, 0.6f * shine);
      float rim = Coverage(-sd - 0.0006f, kAa);
      out = Over(out, glm::vec4(glm::vec3(Mix(InkFor(c), c, rim)), a));
    }
    return out;
  };
  return d;
}

Design Tattoo(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Tattoo";
  const glm::vec2 center(0.0f, kChestY - 0.002f), radii(0.122f, 0.042f);
  d.box = {-radii.x, center.y - radii.y, radii.x, center.y + radii.y};
  d.zone = [center, radii](glm::vec2 p) {
    return (glm::length((p - center) / radii) - 1.0f) * radii.y;
  };
  // Turning samples by -14, -27 and -40 degrees tilts the feathers up by those angles on the
  // right. One set is enough, as the colour function mirrors the left side with |x|.
  const std::array<Turn, 3> feathers{Turn(-(14.0f + 13.0f * 0.0f)), Turn(-(14.0f + 13.0f * 1.0f)),
                                     Turn(-(14.0f + 13.0f * 2.0f))};
  d.chestColor = [center, colors, feathers](const ChestPoint& cp) {
    glm::vec4 ink = colors[0];
    glm::vec4 fill = colors.size() > 1 ? colors[1] : Lighten(colors[0], 0.5f);
    glm::vec2 p = cp.xy - center;
    float heart = SdHeart(p - glm::vec2(0.0f, -0.002f), 0.019f);
    float ax = std::fabs(p.x);
    // Three feathers a wing, fanning out from the heart.
    float wing = 1e9f;
    for (int k = 0; k < 3; ++k) {
      float fk = static_cast<float>(k);
      // Moves outward and down from feather to feather: (0.038, 0.006), (0.062, 0) and (0.086,
      // -0.006). Their half lengths shrink alongside, 0.030, 0.026 and 0.022.
      glm::vec2 fc(0.038f + 0.024f * fk, 0.006f - 0.006f * fk);
      glm::vec2 q = feathers[static_cast<std::size_t>(k)](glm::vec2(ax, p.y) - fc);
      wing = std::min(wing,
                      (glm::length(q / glm::vec2(0.03f - 0.004f * fk, 0.0085f)) - 1.0f) * 0.0085f);
    }
    // Cuts the feathers away inside the heart but lets them run 1 mm under its edge, so no gap
    // opens between the two.
    wing = std::max(wing, -heart - 0.001f);
    float shape = std::min(heart, wing);
    float a = Coverage(shape - 0.0009f, kAa) * 0.97f;
    if (a <= 0) return glm::vec4(0.0f);
    glm::vec4 c = heart < 0 ? fill : Lighten(fill, 0.45f);
    // The outline follows the heart's edge inside the heart and the feathers' edge elsewhere.
    // Coverage above is grown by 0.0009, so part of the line falls outside the shapes.
    float rim = Coverage(std::fabs(heart < 0 ? heart : wing) - 0.0011f, kAa);
    c = Mix(c, ink, rim);
    float shine = Coverage(SdCircle(p - glm::vec2(-0.006f, 0.007f), 0.0032f), kAa);
    if (heart < 0) c = Lighten(c, 0.55f * shine);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

Design Glitter(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Glitter";
  const glm::vec2 center(0.0f, 1.356f), half(0.112f, 0.024f);
  // The extra 0.01 at the top makes room for the bend, which lifts the band's ends by 0.6 * 0.112
  // squared, about 7.5 mm.
  d.box = {-half.x, center.y - half.y, half.x, center.y + half.y + 0.01f};
  auto zoneSd = [center, half](glm::vec2 p) {
    // Follows the collarbones: the band bends up a little towards the shoulders.
    glm::vec2 q = p - center;
    q.y -= 0.6f * q.x * q.x;
    return SdRoundedBox(q, half, 0.02f);
  };
  d.zone = zoneSd;
  std::vector<Item> items;
  // The grid reaches beyond the band above and below so that its bent ends are filled; the zone
  // test drops the surplus.
  Scatter(center - half - glm::vec2(0, 0.01f), center + half + glm::vec2(0, 0.03f), 0.0125f, 91u,
          [&](glm::vec2 c, int i, float h) {
            if (zoneSd(c) > -0.004f || h < 0.1f) return;
            items.push_back({c, 0.0035f + 0.003f * Hash01(i, 8, 3u), 45.0f * Hash01(i, 9, 3u), i});
          });
  d.chestColor = [items, colors](const ChestPoint& cp) {
    glm::vec4 out(0.0f);
    for (const Item& it : items) {
      glm::vec2 q = cp.xy - it.c;
      if (std::fabs(q.x) > it.size * 1.3f || std::fabs(q.y) > it.size * 1.3f) continue;
      float sd = SdStar(it.turn(q), it.size, it.size * 0.3f, 4);
      float a = Coverage(sd - 0.0005f, kAa) * 0.97f;
      if (a <= 0) continue;
      glm::vec4 c = ColorAt(colors, static_cast<std::size_t>(it.color));
      float core = Coverage(SdCircle(q, it.size * 0.22f), kAa);
      float rim = Coverage(-sd - 0.0005f, kAa);
      c = Mix(InkFor(c), Lighten(c, 0.6f * core), rim);
      out = Over(out, glm::vec4(glm::vec3(c), a));
    }
    return out;
  };
  return d;
}

Design Stripes(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Stripes";
  const glm::vec2 center(0.0f, kChestY + 0.003f), half(0.125f, 0.05f);
  d.box = {-half.x, center.y - half.y, half.x, center.y + half.y};
  auto zoneSd = [center, half](glm::vec2 p) { return SdRoundedBox(p - center, half, 0.035f); };
  d.zone = zoneSd;
  d.chestColor = [zoneSd, colors](const ChestPoint& cp) {
    // Shrinks the painted area to 4 mm inside the zone.
    float sd = zoneSd(cp.xy) + 0.004f;
    float a = Coverage(sd, 0.002f) * 0.94f;
    if (a <= 0) return glm::vec4(0.0f);
    // Rainbow arcs around a point below the chest.
    float r = glm::length(cp.xy - glm::vec2(0.0f, 1.215f));
    // Counts stripes 22 mm wide outward from radius 0.085. The middle of the design is 0.123 from
    // the arcs' centre, so band is about 1.73 and it takes the second colour.
    float band = (r - 0.085f) / 0.022f;
    int i = static_cast<int>(std::floor(band));
    float f = band - std::floor(band);
    // Close to the arcs' centre the band is negative; it is raised to 0 before the cast, which
    // would turn it into a huge index, so the first colour carries on inward.
    glm::vec4 c = ColorAt(colors, static_cast<std::size_t>(std::max(0, i) % 64));
    // Each stripe paints the half of the white line on its own side: one term for its inner edge
    // (f near 0), one for its outer edge (f near 1). Multiplying by 0.022 turns f back into
    // metres.
    float gap = Coverage(std::fabs(f - 0.0f) * 0.022f - 0.0009f, kAa) +
                Coverage(std::fabs(f - 1.0f) * 0.022f - 0.0009f, kAa);
    c = Mix(c, Hex(0xFFFFFF), std::min(1.0f, gap) * 0.9f);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

Design Flames(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Flames";
  // Tongues of fire licking up from the neckline band, hottest colour at their roots.
  const glm::vec2 center(0.0f, kChestY - 0.004f), half(0.124f, 0.046f);
  d.box = {-half.x, center.y - half.y, half.x, center.y + half.y};
  auto zoneSd = [center, half](glm::vec2 p) { return SdRoundedBox(p - center, half, 0.03f); };
  d.zone = zoneSd;
  auto flameTop = [center, half](float x) {
    // Tongue heights along x: a sum of bumps with deterministic phases.
    float u = (x + half.x) / (2.0f * half.x);
    // Seven waves across the width. The power of 2.5 below narrows the peaks into tongues, and the
    // slower wobble makes their heights uneven; the top stays between 0.018 and 0.082 above the
    // bottom of the box.
    float tongues = 0.5f + 0.5f * std::cos(u * 2.0f * kPi * 7.0f);
    float wobble = 0.5f + 0.5f * std::sin(u * 2.0f * kPi * 3.0f + 1.3f);
    return center.y - half.y + 0.018f + (0.052f * std::pow(tongues, 2.5f) + 0.012f * wobble);
  };
  d.chestColor = [zoneSd, flameTop, center, half, colors](const ChestPoint& cp) {
    glm::vec2 p = cp.xy;
    float inside = zoneSd(p) + 0.003f;
    float top = flameTop(p.x);
    float sd = std::max(inside, p.y - top);
    float a = Coverage(sd, kAa * 1.5f) * 0.96f;
    if (a <= 0) return glm::vec4(0.0f);
    // Measured against the flame's height at this x, so short and tall tongues alike run through
    // all the colours. A quarter of the way up is half way from root to mid.
    float t = Clamp01((p.y - (center.y - half.y)) / std::max(0.01f, top - (center.y - half.y)));
    glm::vec4 root = colors[0];
    glm::vec4 mid = colors.size() > 1 ? colors[1] : Lighten(root, 0.35f);
    glm::vec4 tip = colors.size() > 2 ? colors[2] : Lighten(mid, 0.5f);
    glm::vec4 c = t < 0.5f ? Mix(root, mid, t * 2.0f) : Mix(mid, tip, (t - 0.5f) * 2.0f);
    // A darker lick along the tongues' edges, so light flames read on pale skin.
    float edge = Coverage(std::fabs(p.y - top) - 0.0012f, kAa) * (inside < -0.002f ? 1.0f : 0.0f);
    c = Mix(c, InkFor(tip), edge);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

Design Wings(std::vector<glm::vec4> colors) {
  Design d;
  d.chart = Chart::Body;
  d.kind = "Wings";
  // A butterfly spread across the chest: two upper and two lower wings round a slim body.
  const glm::vec2 center(0.0f, kChestY);
  d.box = {-0.13f, center.y - 0.05f, 0.13f, center.y + 0.05f};
  auto upper = [center, turn = SideTurns(20.0f)](glm::vec2 p, float sx) {
    glm::vec2 q = turn[sx](p - center - glm::vec2(sx * 0.058f, 0.012f));
    return glm::length(q / glm::vec2(0.06f, 0.034f));
  };
  auto lower = [center, turn = SideTurns(-24.0f)](glm::vec2 p, float sx) {
    glm::vec2 q = turn[sx](p - center - glm::vec2(sx * 0.046f, -0.024f));
    return glm::length(q / glm::vec2(0.04f, 0.021f));
  };
  auto wingSd = [upper, lower, center](glm::vec2 p) {
    float sx = p.x < center.x ? -1.0f : 1.0f;
    return std::min((upper(p, sx) - 1.0f) * 0.034f, (lower(p, sx) - 1.0f) * 0.021f);
  };
  auto bodySd = [center](glm::vec2 p) {
    return SdSegment(p - center, {0.0f, 0.03f}, {0.0f, -0.032f}) - 0.005f;
  };
  d.zone = [wingSd, bodySd](glm::vec2 p) { return std::min(wingSd(p), bodySd(p)) - 0.002f; };
  d.chestColor = [=](const ChestPoint& cp) {
    glm::vec2 p = cp.xy;
    glm::vec4 c0 = colors[0];
    glm::vec4 c1 = colors.size() > 1 ? colors[1] : Lighten(c0, 0.45f);
    glm::vec4 c2 = colors.size() > 2 ? colors[2] : Hex(0xFFFFFF);
    float sx = p.x < center.x ? -1.0f : 1.0f;
    float wsd = wingSd(p), bsd = bodySd(p);
    float a = Coverage(std::min(wsd, bsd), kAa) * 0.96f;
    if (a <= 0) return glm::vec4(0.0f);
    float e = std::min(upper(p, sx), lower(p, sx));
    // The reverse of the face butterfly: here the second colour fills the middle of the wings and
    // the first their border.
    glm::vec4 c = Mix(c1, c0, Smoothstep(0.2f, 0.9f, e));
    // Spots near the wing tips, a dark rim and body.
    glm::vec2 spot = center + glm::vec2(sx * 0.085f, 0.022f);
    float spots = Coverage(SdCircle(p - spot, 0.008f), kAa) +
                  Coverage(SdCircle(p - spot - glm::vec2(sx * -0.02f, 0.012f), 0.005f), kAa);
    c = Mix(c, c2, std::min(1.0f, spots));
    float rim = Coverage(std::fabs(wsd) - 0.0022f, kAa) * (bsd > 0 ? 1.0f : 0.0f);
    c = Mix(c, InkFor(c0), rim);
    // Replaces whatever the wings left here, so the body must stay the last step.
    if (bsd < 0) c = InkFor(c0);
    return glm::vec4(glm::vec3(c), a);
  };
  return d;
}

}  // namespace

// Gives nullopt for an empty palette or a kind the chart doesn't have, so asking for "Hearts" on
// the face fails rather than falling back. Names must match exactly, including case.
std::optional<Design> MakeDesign(Chart chart, std::string_view kind,
                                 const std::vector<glm::vec4>& colors) {
  if (colors.empty()) return std::nullopt;
  Design d;
  if (chart == Chart::Face) {
    if (kind == "Blush")
      d = Blush(colors);
    else if (kind == "Lips")
      d = Lips(colors);
    else if (kind == "Eyeshadow")
      d = Eyeshadow(colors);
    else if (kind == "Butterfly")
      d = Butterfly(colors);
    else if (kind == "Stars")
      d = Stars(colors);
    else if (kind == "Freckles")
      d = Freckles(colors);
    else if (kind == "Gradient")
      d = Gradient(colors);
    else
      return std::nullopt;
  } else {
    if (kind == "Hearts")
      d = Hearts(colors);
    else if (kind == "Tattoo")
      d = Tattoo(colors);
    else if (kind == "Glitter")
      d = Glitter(colors);
    else if (kind == "Stripes")
      d = Stripes(colors);
    else if (kind == "Flames")
      d = Flames(colors);
    else if (kind == "Wings")
      d = Wings(colors);
    else
      return std::nullopt;
  }
  // The face builders leave the chart unset, so this is where their designs get it.
  d.chart = chart;
  return d;
}

// The names must be kept in step with the branches of MakeDesign: a name listed here without a
// branch there yields no design, and a new branch stays unlisted until it is added.
std::vector<std::string> DesignKinds(Chart chart) {
  if (chart == Chart::Face)
    return {"Blush", "Lips", "Eyeshadow", "Butterfly", "Stars", "Freckles", "Gradient"};
  return {"Hearts", "Tattoo", "Glitter", "Stripes", "Flames", "Wings"};
}

}  // namespace content::character
