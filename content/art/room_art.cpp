// The streamer's room art.
#include "content/art/room_art.h"

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "content/procedural/pixels.h"
#include "content/procedural/recent_cache.h"

namespace content::art {

namespace {

// The latest two rooms are kept (a wall is half a megapixel).
using WallKey = std::tuple<float, float, float, float, float, float>;
constexpr int kWallWidth = 512, kWallHeight = 1024;
constexpr int kWallBands = 4;

WallKey KeyOf(glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  return {bottom.r, bottom.g, bottom.b, top.r, top.g, neon.b + neon.r * 3};
}

RecentCache<WallKey, gs::TexturePtr>& Walls() {
  static RecentCache<WallKey, gs::TexturePtr> cache(2);
  return cache;
}

// A wall being drawn: the gradient a band of rows a step, then the props and the texture.
struct WallWork {
  WallKey key;
  int next = 0;
  PixelCanvas canvas{kWallWidth, kWallHeight};
};

std::optional<WallWork>& Work() {
  static std::optional<WallWork> work;
  return work;
}

void DrawGradientRows(PixelCanvas& c, glm::vec4 bottom, glm::vec4 top, int y0, int y1) {
  const int w = c.width(), h = c.height();
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      glm::vec4 col = Mix(bottom, top, Smoothstep(0.0f, 1.0f, uv.y));
      // Soft out-of-focus light blobs and a faint vertical panelling.
      float bokeh = Fbm(uv * glm::vec2(5.0f, 10.0f), 21u, 3);
      col = Mix(col, Hex(0xFFFFFF), 0.10f * Smoothstep(0.55f, 0.8f, bokeh));
      float panel = std::fabs(std::fmod(uv.x * 6.0f, 1.0f) - 0.5f);
      col = Mix(col, Hex(0x000000), 0.04f * Smoothstep(0.46f, 0.5f, panel));
      c.At(x, y) = col;
    }
}

void DrawProps(PixelCanvas& c, glm::vec4 top, glm::vec4 neon) {
  const int w = c.width();
  // Shelves with little bottles on the left.
  for (int s = 0; s < 2; ++s) {
    float y = 520.0f + 150.0f * s;
    c.RoundedRect({96, y}, {92, 7}, 4, Hex(0xFFFFFF, 0.85f));
    c.RoundedRect({96, y - 9}, {90, 3}, 2, Hex(0x000000, 0.12f));
    for (int b = 0; b < 5; ++b) {
      float bx = 30.0f + 32.0f * b + 6.0f * s;
      float bh = 22.0f + 14.0f * Hash01(b, s, 3u);
      glm::vec4 bc = Mix(neon, Hex(0xFFFFFF), 0.2f + 0.5f * Hash01(b, s, 7u));
      c.RoundedRect({bx, y + 7 + bh}, {10, bh}, 5, bc);
      c.RoundedRect({bx, y + 9 + 2 * bh + 5}, {5, 5}, 2, Hex(0xFFFFFF, 0.9f));
      c.RoundedRect({bx - 4, y + 7 + bh}, {2, bh * 0.7f}, 1, Hex(0xFFFFFF, 0.45f));
    }
  }
  // A framed poster on the right with a big heart.
  c.RoundedRect({400, 560}, {70, 90}, 8, Hex(0xFFFFFF, 0.95f));
  c.RoundedRect({400, 560}, {60, 80}, 6, Mix(neon, top, 0.55f));
  c.Heart({400, 560}, 34, Hex(0xFFFFFF, 0.9f));
  // A neon heart sign, glowing.
  c.Glow({330, 820}, 150, WithAlpha(neon, 0.55f));
  c.DrawSdf(
      {200, 690}, {460, 950}, neon,
      [](glm::vec2 p) { return std::fabs(SdHeart(p - glm::vec2(330, 822), 80)) - 6.0f; }, 2.0f);
  c.DrawSdf(
      {200, 690}, {460, 950}, Hex(0xFFFFFF, 0.9f),
      [](glm::vec2 p) { return std::fabs(SdHeart(p - glm::vec2(330, 822), 80)) - 2.0f; }, 1.5f);
  // Fairy lights hanging across the top.
  for (int i = 0; i <= 40; ++i) {
    float t = static_cast<float>(i) / 40.0f;
    float x = t * w;
    float y = 985.0f - 70.0f * 4 * t * (1 - t) - 12.0f * std::sin(t * 18.0f);
    if (i > 0) {
      float pt = static_cast<float>(i - 1) / 40.0f;
      float py = 985.0f - 70.0f * 4 * pt * (1 - pt) - 12.0f * std::sin(pt * 18.0f);
      c.Line({pt * w, py}, {x, y}, 2.5f, Hex(0x302030, 0.7f));
    }
    glm::vec4 bulb = (i % 3 == 0) ? neon : (i % 3 == 1 ? Hex(0xFFE9A8) : Hex(0xFFFFFF));
    c.Glow({x, y - 8}, 26, WithAlpha(bulb, 0.6f));
    c.Disc({x, y - 8}, 6, bulb, 1.5f);
  }
}

}  // namespace

bool DrawWallTextureStep(glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  const WallKey key = KeyOf(bottom, top, neon);
  if (Walls().Find(key)) return true;
  std::optional<WallWork>& work = Work();
  if (!work || work->key != key) work.emplace(WallWork{key});
  const int piece = work->next++;
  if (piece < kWallBands) {
    const int rows = kWallHeight / kWallBands;
    DrawGradientRows(work->canvas, bottom, top, piece * rows, (piece + 1) * rows);
    return false;
  }
  DrawProps(work->canvas, top, neon);
  Walls().Put(key, work->canvas.ToTexture("Wall"));
  work.reset();
  return true;
}

gs::TexturePtr WallTexture(glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  while (!DrawWallTextureStep(bottom, top, neon)) {
  }
  return *Walls().Find(KeyOf(bottom, top, neon));
}

gs::TexturePtr TableTopTexture(glm::vec4 base) {
  static std::map<std::tuple<float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{base.r, base.g, base.b}];
  if (slot) return slot;
  PixelCanvas c(256, 256);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    float vein =
        Fbm(uv * glm::vec2(3.0f, 8.0f) + glm::vec2(Fbm(uv * 4.0f, 2u, 3) * 2.0f, 0), 11u, 4);
    float line = 1.0f - Smoothstep(0.0f, 0.04f, std::fabs(vein - 0.52f));
    glm::vec4 col = Mix(base, Hex(0xFFFFFF), 0.25f * line + 0.08f * vein);
    c.At(x, y) = col;
  });
  slot = c.ToTexture("TableTop", true);
  return slot;
}

gs::TexturePtr PaletteBoardTexture() {
  static gs::TexturePtr texture;
  if (texture) return texture;
  PixelCanvas c(256, 256);
  c.ForEach([&](int x, int y, glm::vec2 uv) {
    float grain = Fbm(glm::vec2(uv.x * 40.0f, uv.y * 3.0f), 4u, 3);
    glm::vec4 col = Mix(Hex(0xFFF4E6), Hex(0xF1D9BE), 0.5f * grain);
    float r = glm::length(uv - glm::vec2(0.5f)) * 2;
    col = Mix(col, Hex(0xFF9CC8), Smoothstep(0.86f, 0.92f, r));
    c.At(x, y) = col;
  });
  texture = c.ToTexture("PaletteBoard");
  return texture;
}

}  // namespace content::art
