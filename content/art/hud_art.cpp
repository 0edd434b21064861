// Stream interface art.
#include "content/art/hud_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "content/procedural/pixels.h"

namespace content::art {
namespace {

const glm::vec4 kOutline = Hex(0x3A2030);
const glm::vec4 kSkinHud = Hex(0xFFD9C4);
const glm::vec4 kWhite = Hex(0xFFFFFF);

template <class Make>
gs::TexturePtr Once(Make make) {
  static gs::TexturePtr texture;  // one per instantiation: each caller passes its own lambda
  if (!texture) texture = make();
  return texture;
}

// A capsule with an outline: outline pass first (wider), so joined shapes share one silhouette.
struct Stroke {
  glm::vec2 a, b;
  float width;
};

// DrawSdf, but for the texels HIDDEN says a later layer of an opaque colour covers whole: that
// layer sets them to its colour exactly, whatever was drawn below, so they are left out here.
template <class Sdf, class Hidden>
void DrawSdfUnder(PixelCanvas& c, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color, Sdf&& sdf,
                  float aa, Hidden&& hidden) {
  int x0 = std::max(0, static_cast<int>(lo.x) - 2), y0 = std::max(0, static_cast<int>(lo.y) - 2);
  int x1 = std::min(c.width() - 1, static_cast<int>(hi.x) + 2);
  int y1 = std::min(c.height() - 1, static_cast<int>(hi.y) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (hidden(p)) continue;
      float cov = Coverage(sdf(p), aa);
      if (cov > 0.0f) c.Blend(x, y, color, cov);
    }
}

// Whether P lies well inside the circle about CENTRE of RADIUS, where a shape of that circle
// drawn with an edge 1.5 wide covers it whole (its distance at most -1, the edge's half width
// 0.75 and a quarter texel to spare).
bool WellInside(glm::vec2 p, glm::vec2 centre, float radius) {
  const glm::vec2 d = p - centre;
  return glm::dot(d, d) < (radius - 1) * (radius - 1);
}

void Capsules(PixelCanvas& c, const std::vector<Stroke>& strokes, glm::vec4 fill, float outline) {
  for (const auto& s : strokes) c.Line(s.a, s.b, s.width + 2 * outline, kOutline);
  for (const auto& s : strokes) c.Line(s.a, s.b, s.width, fill);
}

}  // namespace

gs::TexturePtr HeartIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.Heart({64, 60}, 50, Hex(0xC2185B), 1.5f);
    c.DrawSdf(
        {10, 10}, {118, 118}, Hex(0xFF4F8B),
        [](glm::vec2 p) { return SdHeart(p - glm::vec2(64, 62), 44); }, 1.5f);
    c.Disc({46, 80}, 9, WithAlpha(kWhite, 0.85f), 1.5f);
    c.Disc({36, 66}, 4, WithAlpha(kWhite, 0.7f), 1.2f);
    return c.ToTexture("HeartIcon");
  });
}

gs::TexturePtr EyeIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    auto almond = [](glm::vec2 p) {
      // Intersection of two circles: an eye shape.
      float d1 = SdCircle(p - glm::vec2(64, 20), 62), d2 = SdCircle(p - glm::vec2(64, 108), 62);
      return std::max(d1, d2);
    };
    c.DrawSdf({0, 0}, {128, 128}, kWhite, almond, 1.5f);
    c.Disc({64, 64}, 22, Hex(0x7A3CFF), 1.2f);
    c.Disc({64, 64}, 10, Hex(0x1E1030), 1.2f);
    c.Disc({72, 72}, 5, kWhite, 1.0f);
    return c.ToTexture("EyeIcon");
  });
}

gs::TexturePtr CoinIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.Disc({64, 62}, 58, Hex(0xC98A12), 1.5f);
    c.Disc({64, 66}, 56, Hex(0xFFD34D), 1.5f);
    c.Ring({64, 66}, 42, 5, Hex(0xE8A91C));
    c.Star({64, 66}, 28, 12, 5, Hex(0xFFF3B0));
    c.Disc({40, 92}, 8, WithAlpha(kWhite, 0.8f));
    return c.ToTexture("CoinIcon");
  });
}

gs::TexturePtr GemIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    struct Facet {
      glm::vec2 a, b, d;
      glm::vec4 color;
    };
    // Table corners, girdle corners, the two inner girdle points and the culet (y up).
    const glm::vec2 tl(40, 102), tr(88, 102), gl(14, 80), gr(114, 80), il(46, 80), ir(82, 80),
        culet(64, 14);
    const Facet facets[] = {
        {gl, tl, il, Hex(0x9BEBFF)},       {tl, il, {64, 80}, Hex(0x6FDDFF)},
        {tl, tr, {64, 80}, Hex(0xD2F8FF)}, {tr, ir, {64, 80}, Hex(0x6FDDFF)},
        {tr, gr, ir, Hex(0x3FC3F2)},       {gl, il, culet, Hex(0x2FB2E8)},
        {il, ir, culet, Hex(0x62D4FB)},    {ir, gr, culet, Hex(0x1E8FD0)},
    };
    auto draw = [&c](const Facet& f, glm::vec4 color, float grow) {
      glm::vec2 lo = glm::min(glm::min(f.a, f.b), f.d) - glm::vec2(grow + 3);
      glm::vec2 hi = glm::max(glm::max(f.a, f.b), f.d) + glm::vec2(grow + 3);
      c.DrawSdf(
          lo, hi, color, [f, grow](glm::vec2 p) { return SdTriangle(p, f.a, f.b, f.d) - grow; },
          1.2f);
    };
    for (const Facet& f : facets) draw(f, Hex(0x123A6B), 5.0f);  // the outline
    for (const Facet& f : facets) draw(f, f.color, 0.6f);
    c.Star({44, 93}, 9, 3, 4, WithAlpha(kWhite, 0.95f));
    c.Disc({96, 60}, 4, WithAlpha(kWhite, 0.7f));
    return c.ToTexture("GemIcon");
  });
}

gs::TexturePtr CommentIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.RoundedRect({64, 70}, {56, 40}, 28, kWhite, 1.5f);
    c.DrawSdf(
        {20, 8}, {70, 50}, kWhite,
        [](glm::vec2 p) {
          // The bubble's tail, a thin triangle down to the left.
          glm::vec2 a(30, 40), b(56, 40), t(26, 12);
          float d = std::max({SdSegment(p, a, t), SdSegment(p, t, b)});
          bool inside = (p.y < 40 && p.y > 12 && p.x > 26 + (p.y - 12) * 0.15f &&
                         p.x < 26 + (p.y - 12) * (30.0f / 28.0f));
          return inside ? -1.0f : d;
        },
        1.5f);
    for (int i = 0; i < 3; ++i) c.Disc({40.0f + 24.0f * i, 70}, 7, Hex(0xFF4F8B), 1.2f);
    return c.ToTexture("CommentIcon");
  });
}

gs::TexturePtr ShareIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.Line({22, 52}, {80, 64}, 20, kWhite);
    c.DrawSdf(
        {60, 20}, {124, 108}, kWhite,
        [](glm::vec2 p) {
          return SdTriangle(p, {70, 102}, {116, 66}, {74, 26}) - 3.0f;
        },
        1.5f);
    return c.ToTexture("ShareIcon");
  });
}

gs::TexturePtr GiftIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.RoundedRect({64, 50}, {44, 34}, 8, Hex(0xFF6FB5), 1.5f);
    c.RoundedRect({64, 88}, {50, 12}, 6, Hex(0xFF8AC6), 1.5f);
    c.RoundedRect({64, 62}, {8, 48}, 3, Hex(0xFFE066), 1.5f);
    c.Disc({50, 106}, 12, Hex(0xFFE066));
    c.Disc({78, 106}, 12, Hex(0xFFE066));
    c.Disc({64, 102}, 8, Hex(0xFFC233));
    return c.ToTexture("GiftIcon");
  });
}

gs::TexturePtr StarIcon() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.Star({64, 62}, 60, 26, 5, Hex(0xF0A500));
    c.Star({64, 64}, 54, 23, 5, Hex(0xFFD84D));
    c.Disc({50, 80}, 7, WithAlpha(kWhite, 0.8f));
    return c.ToTexture("StarIcon");
  });
}

gs::TexturePtr AvatarIcon(glm::vec4 hair, glm::vec4 background) {
  static std::map<std::tuple<float, float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{hair.r, hair.g, hair.b, background.r + background.g * 3 + background.b * 7}];
  if (slot) return slot;
  PixelCanvas c(256, 256);
  // The white rim under the background's disc, which hides all but its edge when the background
  // is opaque; the background under the hair's round of the head, likewise.
  const glm::vec2 centre(128, 128);
  DrawSdfUnder(
      c, centre - glm::vec2(126 + 1.5f), centre + glm::vec2(126 + 1.5f), kWhite,
      [&](glm::vec2 p) { return SdCircle(p - centre, 126); }, 1.5f,
      [&](glm::vec2 p) { return background.a == 1.0f && WellInside(p, centre, 118); });
  DrawSdfUnder(
      c, centre - glm::vec2(118 + 1.5f), centre + glm::vec2(118 + 1.5f), background,
      [&](glm::vec2 p) { return SdCircle(p - centre, 118); }, 1.5f,
      [&](glm::vec2 p) {
        return hair.a == 1.0f && WellInside(p, {128, 132}, 86);
      });
  // Each shape is asked only for the texels near enough to be reached: its box holds all that
  // come within its edge's half width (0.75) of the shape, with two texels to spare, and every
  // texel outside has no coverage. A clipped shape lies within the shape it is clipped by, and a
  // rounded box or an ellipse within the plain box of its half sizes grown by the half width
  // (an ellipse's distance is its radial one times the smaller radius).
  c.DrawSdf(
      {128 - 89, 132 - 89}, {128 + 89, 132 + 89}, hair,
      [](glm::vec2 p) {
        float head = SdCircle(p - glm::vec2(128, 132), 86);
        float clip = SdCircle(p - glm::vec2(128, 128), 118);
        return std::max(head, clip);
      },
      1.5f);
  c.DrawSdf(
      {128 - 87, 70 - 63}, {128 + 87, 70 + 63}, hair,
      [](glm::vec2 p) {
        float hang = SdRoundedBox(p - glm::vec2(128, 70), {84, 60}, 30);
        return std::max(hang, SdCircle(p - glm::vec2(128, 128), 118));
      },
      1.5f);
  c.DrawSdf(
      {128 - 61, 112 - 69}, {128 + 61, 112 + 69}, kSkinHud,
      [](glm::vec2 p) {
        return SdEllipse(p - glm::vec2(128, 112), {58, 66});
      },
      1.5f);
  c.DrawSdf(
      {106 - 74, 147}, {106 + 74, 178 + 33}, hair,
      [](glm::vec2 p) {
        // A side-swept fringe.
        return std::max(SdEllipse(p - glm::vec2(106, 178), {70, 30}), -(p.y - 150));
      },
      1.5f);
  c.Disc({104, 112}, 7, Hex(0x2A1820), 1.2f);
  c.Disc({152, 112}, 7, Hex(0x2A1820), 1.2f);
  c.Disc({92, 92}, 11, WithAlpha(Hex(0xFF7FA8), 0.6f), 4);
  c.Disc({164, 92}, 11, WithAlpha(Hex(0xFF7FA8), 0.6f), 4);
  c.DrawSdf(
      {90, 60}, {170, 100}, Hex(0xE0466E),
      [](glm::vec2 p) {
        float ring = std::fabs(SdCircle(p - glm::vec2(128, 98), 20)) - 3.5f;
        return std::max(ring, p.y - 90);
      },
      1.2f);
  slot = c.ToTexture("Avatar");
  return slot;
}

gs::TexturePtr HandImage() {
  return Once([] {
    PixelCanvas c(256, 256);
    const glm::vec2 grip(0.2f * 256, 0.8f * 256);
    std::vector<Stroke> strokes = {
        {{212, -30}, {168, 70}, 74},                  // wrist
        {{152, 96}, {132, 126}, 92},                  // palm
        {{118, 150}, {grip.x + 10, grip.y - 4}, 30},  // index finger to the grip
        {{104, 108}, {grip.x + 2, grip.y - 18}, 30},  // thumb
        {{150, 150}, {122, 178}, 28},                 // middle finger, curled
        {{170, 138}, {148, 164}, 26},                 // ring finger
        {{184, 120}, {168, 144}, 22},                 // little finger
    };
    Capsules(c, strokes, kSkinHud, 4);
    // Knuckle lines, a nail, a sleeve cuff.
    c.Line({126, 170}, {140, 158}, 3, WithAlpha(kOutline, 0.5f));
    c.Line({150, 156}, {160, 146}, 3, WithAlpha(kOutline, 0.5f));
    c.DrawSdf(
        {40, 170}, {80, 210}, Hex(0xFF8FB8),
        [grip](glm::vec2 p) {
          return SdEllipse(p - (grip + glm::vec2(12, -10)), {9, 6});
        },
        1.2f);
    c.Line({176, 44}, {240, 70}, 34, kOutline);
    c.Line({178, 42}, {238, 68}, 26, Hex(0xFF5FA8));
    c.Line({180, 50}, {236, 73}, 4, WithAlpha(kWhite, 0.6f));
    return c.ToTexture("Hand");
  });
}

gs::TexturePtr Gradient(glm::vec4 bottom, glm::vec4 top) {
  static std::map<std::tuple<float, float, float, float, float, float, float, float>,
                  gs::TexturePtr>
      cache;
  auto& slot = cache[{bottom.r, bottom.g, bottom.b, bottom.a, top.r, top.g, top.b, top.a}];
  if (slot) return slot;
  PixelCanvas c(4, 128);
  c.VerticalGradient(bottom, top);
  slot = c.ToTexture("Gradient");
  return slot;
}

gs::TexturePtr CardPattern(glm::vec4 a, glm::vec4 b) {
  static std::map<std::tuple<float, float, float, float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{a.r, a.g, a.b, b.r, b.g, b.b}];
  if (slot) return slot;
  PixelCanvas c(256, 256);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    float t = Clamp01(0.5f * (uv.x + uv.y));
    glm::vec4 col = Mix(a, b, t);
    glm::vec2 g = uv * 7.0f;
    glm::vec2 cell = g - glm::floor(g) - glm::vec2(0.5f);
    float dot = Coverage(glm::length(cell) - 0.12f, 0.05f);
    col = Mix(col, kWhite, 0.18f * dot);
    c.At(x, y) = col;
  });
  slot = c.ToTexture("Card");
  return slot;
}

gs::TexturePtr RibbonTexture(glm::vec4 color) {
  static std::map<std::tuple<float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{color.r, color.g, color.b}];
  if (slot) return slot;
  PixelCanvas c(512, 160);
  glm::vec4 dark = Mix(color, Hex(0x000000), 0.3f);
  // Tails with a notch at both ends, then the band over them.
  // A tail is asked only for the texels within its box's edge (grown by the half width 0.75 and
  // two texels): the notch only cuts into the box.
  for (float side : {-1.0f, 1.0f}) {
    const float inner = 256 + side * (205 - 55), outer = 256 + side * (205 + 55);
    c.DrawSdf(
        {std::min(inner, outer), 62 - 39}, {std::max(inner, outer), 62 + 39}, dark,
        [side](glm::vec2 p) {
          glm::vec2 q(side * (p.x - 256), p.y - 62);
          float box = SdBox(q - glm::vec2(205, 0), {52, 36});
          float notch = -(std::fabs(q.y) * 0.9f - (q.x - 228));
          return std::max(box, notch);
        },
        1.5f);
  }
  c.RoundedRect({256, 84}, {200, 48}, 10, color, 1.5f);
  c.RoundedRect({256, 112}, {190, 6}, 3, WithAlpha(kWhite, 0.35f), 1.5f);
  c.RoundedRect({256, 44}, {196, 4}, 2, WithAlpha(dark, 0.6f), 1.5f);
  slot = c.ToTexture("Ribbon");
  return slot;
}

gs::TexturePtr DashTexture(glm::vec4 color) {
  static std::map<std::tuple<float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{color.r, color.g, color.b}];
  if (slot) return slot;
  PixelCanvas c(64, 16);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    float dash = Coverage(std::fabs(uv.x - 0.3f) * 64.0f - 15.0f, 2.0f);
    float across = Coverage(std::fabs(uv.y - 0.5f) * 16.0f - 5.5f, 1.5f);
    glm::vec4 col = color;
    col.a = dash * across;
    // A darker edge so the line reads on light skin.
    float edge = Coverage(std::fabs(uv.y - 0.5f) * 16.0f - 7.5f, 1.0f) * (1 - across);
    if (edge > 0 && dash > 0)
      col = glm::vec4(glm::vec3(Mix(color, Hex(0x401830), 0.7f)), edge * dash);
    c.At(x, y) = col;
  });
  slot = c.ToTexture("Dash", true);
  return slot;
}

gs::TexturePtr GlowTexture() {
  return Once([] {
    PixelCanvas c(128, 128);
    c.Glow({64, 64}, 64, kWhite);
    return c.ToTexture("Glow");
  });
}

}  // namespace content::art
