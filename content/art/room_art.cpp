// The streamer's room art.
#include "content/art/room_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "content/procedural/band_canvas.h"
#include "content/procedural/fbm_columns.h"
#include "content/procedural/packed_rows.h"
#include "content/procedural/pixels.h"
#include "content/procedural/recent_cache.h"

namespace content::art {

namespace {

// The latest four walls are kept: once the tutorials are done a run comes back round four level
// scenes, so each draws its wall once. Only the wall asked for last is kept as a texture (half a
// megapixel of RGBA8, 2 MB); the others are kept packed (see PackedRows, about half that) and
// unpacked when their scene comes back, or found again while a scene still holds them.
using WallKey = std::tuple<int, float, float, float, float, float, float>;
constexpr int kWallWidth = 512, kWallHeight = 1024;
// A band of rows a step, its props drawn with it: the busiest sets stay light. A step's rows are
// held as floats (for the props to blend over) this many at a time: 256 kB.
constexpr int kWallSteps = 9, kFloatRows = 32;

WallKey KeyOf(SetKind kind, glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  return {static_cast<int>(kind), bottom.r, bottom.g, bottom.b, top.r, top.g, neon.b + neon.r * 3};
}

struct KeptWall {
  PackedRows packed;                // empty until another wall is asked for after it
  std::weak_ptr<gs::Texture> live;  // the texture made of it, while someone holds it
};

RecentCache<WallKey, KeptWall>& Walls() {
  static RecentCache<WallKey, KeptWall> cache(4);
  return cache;
}

// The wall asked for last, kept whole.
struct LatestWall {
  WallKey key;
  gs::TexturePtr texture;
};

LatestWall& Latest() {
  static LatestWall latest;
  return latest;
}

// Packs the latest wall (if it is still kept) and lets go of its texture. When nobody else held
// it, the texture's storage is handed back for the next wall, which then needs no fresh pages.
std::optional<gs::Texture> PackLatestWall() {
  LatestWall& latest = Latest();
  if (!latest.texture) return std::nullopt;
  if (KeptWall* kept = Walls().Peek(latest.key)) {
    if (kept->packed.empty()) kept->packed = PackedRows(latest.texture->pixels(), kWallWidth);
    kept->live = latest.texture;
  }
  std::optional<gs::Texture> spare;
  if (latest.texture.use_count() == 1) spare.emplace(std::move(*latest.texture));
  latest.texture.reset();
  return spare;
}

// A texture for a wall: the storage of SPARE if there is one, fresh otherwise (its texels are all
// drawn or unpacked over).
gs::TexturePtr NewWallTexture(std::optional<gs::Texture>&& spare) {
  if (spare && spare->width() == kWallWidth && spare->height() == kWallHeight)
    return std::make_shared<gs::Texture>(std::move(*spare));
  return std::make_shared<gs::Texture>("Wall", kWallWidth, kWallHeight);
}

struct WallColors {
  glm::vec4 bottom, top, neon;
};

// The background of each set, a row at a time. What a texel gets is the set's formula below at
// its centre (uv from the bottom-left, px in pixels); the terms that depend only on the column or
// only on the row are worked out once, and so are the noises of a row (see FbmColumns), so a
// texel does only what depends on both, in the same operations as the formula.
class WallPainter {
 public:
  WallPainter(SetKind kind, const WallColors& c) : _kind(kind), _c(c) {
    for (int x = 0; x < kWallWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(kWallWidth);
      _u[static_cast<std::size_t>(x)] = u;
      _px[static_cast<std::size_t>(x)] = u * kWallWidth;
    }
    // The noises a set reads: fractal noise at points (x * xScale, y * yScale), with x and y the
    // texel centre in UV or in pixels.
    switch (kind) {
      case SetKind::Bedroom:  // out-of-focus light blobs
        AddNoise(21u, 3, 5.0f, 10.0f, false);
        break;
      case SetKind::Loft:  // the plaster's mottling
        AddNoise(5u, 3, 0.05f, 0.05f, true);
        break;
      case SetKind::Garden:  // clouds, then leaves
        AddNoise(13u, 4, 0.008f, 0.02f, true);
        AddNoise(17u, 4, 0.06f, 0.06f, true);
        break;
      case SetKind::Backstage:  // the folds' wander, then the velvet's grain
        AddNoise(3u, 2, 0.01f, 0.002f, true);
        AddNoise(8u, 2, 0.3f, 0.3f, true);
        break;
      case SetKind::NeonStudio:
      case SetKind::PhotoStudio:
        break;
    }
    const glm::vec4 white = Hex(0xFFFFFF);
    for (std::size_t x = 0; x < _column.size(); ++x) {
      switch (kind) {
        case SetKind::Bedroom: {  // a faint vertical panelling
          float panel = std::fabs(std::fmod(_u[x] * 6.0f, 1.0f) - 0.5f);
          _column[x] = 0.04f * Smoothstep(0.46f, 0.5f, panel);
          break;
        }
        case SetKind::Loft: {  // the wainscot's panels
          float panel = std::fabs(std::fmod(_px[x] / 64.0f, 1.0f) - 0.5f);
          _wainscot[x] = Mix(Mix(c.bottom, white, 0.35f), Hex(0x6B3F2A),
                             0.18f * Smoothstep(0.44f, 0.48f, panel));
          break;
        }
        case SetKind::Garden:  // the hedge's wavy top
          _column[x] =
              455.0f + 16.0f * std::sin(_px[x] * 0.045f) + 22.0f * Fbm({_px[x] * 0.02f, 0}, 9u, 3);
          break;
        case SetKind::NeonStudio: {  // the grid's distance across, and what it gives on its own
          _column[x] = (glm::abs(glm::fract(glm::vec2(_px[x]) / 36.0f) - 0.5f) * 36.0f).x;
          _line[x] = 1.0f - Smoothstep(16.0f, 17.5f, _column[x]);
          break;
        }
        case SetKind::Backstage:  // the folds
          _column[x] = _px[x] * 6.2831853f / 46.0f;
          break;
        case SetKind::PhotoStudio:  // the light's distance across
          _column[x] = (glm::vec2(_u[x]) - glm::vec2(0.5f, 0.5f)).x * 1.4f;
          break;
      }
    }
    if (kind == SetKind::Garden) {
      _lowestHorizon = *std::min_element(_column.begin(), _column.end());
      _highestHorizon = *std::max_element(_column.begin(), _column.end());
    }
  }

  // Row Y's background, kWallWidth colours.
  void Paint(int y, std::span<glm::vec4> row) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(kWallHeight);
    const float py = v * kWallHeight;
    const glm::vec4 white = Hex(0xFFFFFF), black = Hex(0x000000);
    const WallColors& c = _c;
    const std::size_t n = std::min(row.size(), _column.size());
    switch (_kind) {
      case SetKind::Bedroom: {
        // Soft out-of-focus light blobs and a faint vertical panelling.
        NoiseRow(0, v);
        const glm::vec4 base = Mix(c.bottom, c.top, Smoothstep(0.0f, 1.0f, v));
        for (std::size_t x = 0; x < n; ++x) {
          glm::vec4 col = Mix(base, white, 0.10f * Smoothstep(0.55f, 0.8f, _noise[0][x]));
          row[x] = Mix(col, black, _column[x]);
        }
        return;
      }
      case SetKind::Loft: {
        // Warm plaster over a panelled wainscot with a rail.
        if (std::fabs(py - 333.0f) < 5.0f) {
          std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n),
                    Mix(c.bottom, Hex(0x6B3F2A), 0.5f));
        } else if (py < 330.0f) {
          std::copy_n(_wainscot.begin(), n, row.begin());
        } else {
          NoiseRow(0, py);
          const glm::vec4 base = Mix(c.bottom, c.top, Smoothstep(0.2f, 0.9f, v));
          for (std::size_t x = 0; x < n; ++x) row[x] = Mix(base, white, 0.08f * _noise[0][x]);
        }
        return;
      }
      case SetKind::Garden: {
        // A sky fading to white at the horizon over a leafy hedge with a wavy top. Rows wholly
        // above the horizon read only the clouds, those wholly below only the leaves.
        if (py > _lowestHorizon) NoiseRow(0, py);
        if (py <= _highestHorizon) NoiseRow(1, py);
        const glm::vec4 skyLow = Hex(0xF4FBFF), shadow = Hex(0x0E3A1C);
        const glm::vec4 dark = Mix(c.bottom, shadow, 0.45f);
        const glm::vec4 light = Mix(c.bottom, Hex(0xE8FFD0), 0.25f);
        for (std::size_t x = 0; x < n; ++x) {
          const float horizon = _column[x];
          if (py > horizon) {
            float t = Smoothstep(horizon, 1024.0f, py);
            glm::vec4 sky = Mix(skyLow, c.top, t);
            row[x] = Mix(sky, white, 0.7f * Smoothstep(0.55f, 0.72f, _noise[0][x]));
          } else {
            glm::vec4 hedge = Mix(dark, light, Smoothstep(0.3f, 0.75f, _noise[1][x]));
            row[x] = Mix(hedge, shadow, 0.25f * Smoothstep(horizon - 30.0f, horizon, py));
          }
        }
        return;
      }
      case SetKind::NeonStudio: {
        // A dark wall with a faintly glowing grid, brighter towards the floor.
        const glm::vec4 base = Mix(c.bottom, c.top, Smoothstep(0.0f, 1.0f, v));
        const float across = (glm::abs(glm::fract(glm::vec2(py) / 36.0f) - 0.5f) * 36.0f).y;
        const float lineHere = 1.0f - Smoothstep(16.0f, 17.5f, across);
        const float fade = 0.10f + 0.22f * (1.0f - Smoothstep(200.0f, 700.0f, py));
        for (std::size_t x = 0; x < n; ++x) {
          // The line's strength at the farther of the two distances to the grid.
          const float line = _column[x] < across ? lineHere : _line[x];
          row[x] = Mix(base, c.neon, line * fade);
        }
        return;
      }
      case SetKind::Backstage: {
        // Velvet curtains: soft folds, darker at the top and in the deep of each fold.
        NoiseRow(0, py);
        NoiseRow(1, py);
        const glm::vec4 deep = Mix(c.bottom, black, 0.35f);
        const float shade = 0.35f * Smoothstep(650.0f, 1024.0f, py);
        for (std::size_t x = 0; x < n; ++x) {
          float fold = 0.5f + 0.5f * std::sin(_column[x] + 1.5f * _noise[0][x]);
          glm::vec4 col = Mix(deep, c.top, 0.25f + 0.75f * fold * fold);
          col = Mix(col, black, shade);
          row[x] = Mix(col, white, 0.05f * _noise[1][x]);
        }
        return;
      }
      case SetKind::PhotoStudio: {
        // A seamless paper sweep, lit brighter in the middle.
        const glm::vec4 base = Mix(c.bottom, c.top, Smoothstep(0.1f, 0.75f, v));
        const float dy = (glm::vec2(v) - glm::vec2(0.5f, 0.5f)).y * 1.0f;
        for (std::size_t x = 0; x < n; ++x) {
          float r = glm::length(glm::vec2(_column[x], dy));
          row[x] = Mix(base, white, 0.35f * (1.0f - Smoothstep(0.0f, 0.45f, r)));
        }
        return;
      }
    }
  }

 private:
  struct Noise {
    FbmColumns rows;
    float yScale;
    bool inPixels;
  };
  void AddNoise(std::uint32_t seed, int octaves, float xScale, float yScale, bool inPixels) {
    std::array<float, kWallWidth> xs;
    for (std::size_t x = 0; x < xs.size(); ++x) xs[x] = (inPixels ? _px[x] : _u[x]) * xScale;
    _noises.push_back({FbmColumns(seed, octaves, xs), yScale, inPixels});
  }
  // Works out noise I of the row at V (the texel centre's v) or PY (in pixels), as it reads.
  void NoiseRow(std::size_t i, float vOrPy) {
    _noises[i].rows.Row(vOrPy * _noises[i].yScale, _noise[i]);
  }

  SetKind _kind;
  WallColors _c;
  std::array<float, kWallWidth> _u{}, _px{};  // the columns' centres, in UV and in pixels
  std::array<float, kWallWidth> _column{};    // the set's term of each column
  std::array<float, kWallWidth> _line{};      // the neon grid's line strength of a column alone
  std::vector<glm::vec4> _wainscot = std::vector<glm::vec4>(kWallWidth);
  float _lowestHorizon = 0, _highestHorizon = 0;
  std::vector<Noise> _noises;
  std::array<std::array<float, kWallWidth>, 2> _noise{};  // the current row's noises
};

// A wall being drawn, a band of rows a step: each band's background, then the props over it (see
// BandCanvas), stored as 8-bit before the next band. No float canvas of the whole wall (8 MB)
// is ever held, only that of a band of kFloatRows.
struct WallWork {
  WallKey key;
  int next = 0;
  gs::TexturePtr texture;
  WallPainter painter;
  BandCanvas band{kWallWidth, kWallHeight};
};

std::optional<WallWork>& Work() {
  static std::optional<WallWork> work;
  return work;
}

void DrawBedroom(BandCanvas& c, const WallColors& colors) {
  const glm::vec4 top = colors.top, neon = colors.neon;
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

void DrawLoft(BandCanvas& c, const WallColors& colors) {
  // A tall window on the left: a sunset sky, the sun, a skyline and the glazing bars.
  const glm::vec2 centre(150, 480), half(62, 150);
  c.RoundedRect(centre, half + glm::vec2(9), 4, Hex(0xFFF6EA));
  c.DrawSdf(centre - half, centre + half, Hex(0xFFFFFF),
            [&](glm::vec2 p) { return SdBox(p - centre, half); });
  for (int y = static_cast<int>(centre.y - half.y); y < static_cast<int>(centre.y + half.y); ++y) {
    if (!c.HoldsRow(y)) continue;
    float t = (static_cast<float>(y) - (centre.y - half.y)) / (2 * half.y);
    glm::vec4 sky =
        Mix(Mix(Hex(0xFFB36B), colors.neon, 0.3f), Hex(0x8C6BD8), Smoothstep(0.2f, 1.0f, t));
    for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x); ++x)
      c.At(x, y) = sky;
  }
  c.Glow({170, 400}, 70, Hex(0xFFE08A, 0.8f));
  c.Disc({170, 400}, 22, Hex(0xFFF1C2), 1.5f);
  for (int b = 0; b < 7; ++b) {
    float bx = 96.0f + 18.0f * b;
    float bh = 30.0f + 70.0f * Hash01(b, 1, 29u);
    c.RoundedRect({bx, centre.y - half.y + bh * 0.5f}, {8.5f, bh * 0.5f}, 1, Hex(0x4A2E5C));
    for (int win = 0; win < 3; ++win)
      if (Hash01(b, win, 31u) > 0.45f)
        c.RoundedRect({bx - 3 + 6 * (win % 2), centre.y - half.y + 12 + 16 * win}, {1.5f, 2.5f},
                      0.5f, Hex(0xFFD98A));
  }
  c.Line({centre.x, centre.y - half.y}, {centre.x, centre.y + half.y}, 6, Hex(0xFFF6EA));
  c.Line({centre.x - half.x, centre.y + 40}, {centre.x + half.x, centre.y + 40}, 6, Hex(0xFFF6EA));
  // A shelf of books on the right, a little plant on top.
  for (int s = 0; s < 2; ++s) {
    float y = 420.0f + 130.0f * s;
    c.RoundedRect({372, y}, {64, 5}, 2, Hex(0x8A5A3A));
    float x = 318;
    for (int b = 0; x < 420 && b < 9; ++b) {
      float bw = 8.0f + 6.0f * Hash01(b, s, 41u);
      float bh = 34.0f + 22.0f * Hash01(b, s, 43u);
      glm::vec4 col =
          Mix(colors.neon, b % 2 ? Hex(0x2F7BFF) : Hex(0xFFFFFF), 0.3f + 0.5f * Hash01(b, s, 47u));
      c.RoundedRect({x + bw * 0.5f, y + 5 + bh * 0.5f}, {bw * 0.5f - 1, bh * 0.5f}, 1.5f, col);
      x += bw + 1;
    }
  }
  c.RoundedRect({350, 690}, {16, 14}, 4, Hex(0xE8A27A));
  for (int l = 0; l < 6; ++l) {
    float a = -1.2f + 0.48f * l;
    c.DrawSdf({300, 690}, {400, 780}, Hex(0x3E9B5A), [&](glm::vec2 p) {
      return SdEllipse(p - glm::vec2(350 + 22 * std::sin(a), 718 + 18 * std::cos(a)), {7, 16});
    });
  }
}

void DrawGarden(BandCanvas& c, const WallColors& colors) {
  // Flowers in the hedge.
  const glm::vec4 petals[] = {Hex(0xFF8FB1), Hex(0xFFFFFF), Hex(0xFFD21F), Hex(0xC7A6FF)};
  for (int i = 0; i < 90; ++i) {
    glm::vec2 p(60 + 400 * Hash01(i, 0, 51u), 250 + 190 * Hash01(i, 1, 53u));
    glm::vec4 col = petals[i % 4];
    for (int k = 0; k < 5; ++k) {
      float a = 1.2566f * k;
      c.Disc(p + 4.0f * glm::vec2(std::cos(a), std::sin(a)), 3.2f, col, 1.0f);
    }
    c.Disc(p, 2.2f, Hex(0xFFB020), 1.0f);
  }
  // A white trellis arch with climbing roses, lanterns hanging from it.
  for (float x : {132.0f, 380.0f}) {
    c.RoundedRect({x, 540}, {7, 300}, 3, Hex(0xFFFFFF, 0.95f));
    for (int r = 0; r < 12; ++r) {
      float y = 270 + 26.0f * r;
      c.Line({x - 6, y}, {x + 6, y + 13}, 2.5f, Hex(0xE8F5E0));
      c.Disc({x + (r % 2 ? 9.0f : -9.0f), y + 6}, 8, Hex(0x3E9B5A), 1.0f);
      if (r % 3 == 0) c.Disc({x + (r % 2 ? -8.0f : 8.0f), y}, 6, Hex(0xFF5FA8), 1.0f);
    }
  }
  c.DrawSdf({120, 820}, {400, 880}, Hex(0xFFFFFF, 0.95f), [](glm::vec2 p) {
    return std::fabs(glm::length((p - glm::vec2(256, 600)) * glm::vec2(1.0f, 1.1f)) - 250.0f) -
           6.0f;
  });
  for (glm::vec2 lantern : {glm::vec2(180, 600), glm::vec2(335, 585)}) {
    c.Line(lantern + glm::vec2(0, 20), lantern + glm::vec2(0, 200), 1.5f, Hex(0x3A3A3A, 0.6f));
    c.Glow(lantern, 48, WithAlpha(colors.neon, 0.7f));
    c.RoundedRect(lantern, {11, 15}, 6, Mix(colors.neon, Hex(0xFFFFFF), 0.4f));
    c.RoundedRect(lantern + glm::vec2(0, 17), {7, 3}, 1, Hex(0x3A3A3A));
  }
}

void DrawNeonStudio(BandCanvas& c, const WallColors& colors) {
  const glm::vec4 pink = Hex(0xFF3DB4);
  auto tube = [&](glm::vec2 a, glm::vec2 b, glm::vec4 col) {
    c.DrawSdf(
        glm::min(a, b) - glm::vec2(30), glm::max(a, b) + glm::vec2(30), WithAlpha(col, 0.35f),
        [&](glm::vec2 p) { return SdSegment(p, a, b) - 14.0f; }, 18.0f);
    c.DrawSdf(
        glm::min(a, b) - glm::vec2(8), glm::max(a, b) + glm::vec2(8), col,
        [&](glm::vec2 p) { return SdSegment(p, a, b) - 4.0f; }, 2.0f);
    c.DrawSdf(
        glm::min(a, b) - glm::vec2(4), glm::max(a, b) + glm::vec2(4), Hex(0xFFFFFF, 0.9f),
        [&](glm::vec2 p) { return SdSegment(p, a, b) - 1.2f; }, 1.5f);
  };
  tube({122, 280}, {122, 600}, colors.neon);
  tube({150, 300}, {150, 520}, pink);
  tube({395, 280}, {395, 620}, pink);
  tube({365, 320}, {365, 560}, colors.neon);
  // A neon star sign high on the right and a lightning bolt on the left.
  c.Glow({330, 660}, 80, WithAlpha(colors.neon, 0.4f));
  c.DrawSdf(
      {240, 570}, {420, 750}, colors.neon,
      [](glm::vec2 p) { return std::fabs(SdStar(p - glm::vec2(330, 660), 64, 28, 5)) - 4.0f; },
      2.0f);
  c.DrawSdf(
      {240, 570}, {420, 750}, Hex(0xFFFFFF, 0.9f),
      [](glm::vec2 p) { return std::fabs(SdStar(p - glm::vec2(330, 660), 64, 28, 5)) - 1.3f; },
      1.5f);
  c.Glow({190, 650}, 60, WithAlpha(pink, 0.35f));
  c.DrawSdf(
      {150, 590}, {240, 720}, pink,
      [](glm::vec2 p) {
        float d = SdTriangle(p, {205, 710}, {170, 645}, {200, 650});
        return std::fabs(std::min(d, SdTriangle(p, {200, 650}, {178, 660}, {210, 595}))) - 3.0f;
      },
      2.0f);
}

void DrawBackstage(BandCanvas& c, const WallColors& colors) {
  // Columns of mirror bulbs on both sides (the mirror itself is behind the streamer).
  for (float x : {128.0f, 386.0f}) {
    c.RoundedRect({x, 460}, {16, 230}, 6, Hex(0xE8C27A));
    c.RoundedRect({x, 460}, {11, 225}, 5, Hex(0x8A6A3A));
    for (int b = 0; b < 10; ++b) {
      glm::vec2 p(x, 262 + 44.0f * b);
      c.Glow(p, 34, WithAlpha(colors.neon, 0.55f));
      c.Disc(p, 10, Mix(colors.neon, Hex(0xFFFFFF), 0.6f), 1.5f);
      c.Disc(p + glm::vec2(-3, 3), 3.5f, Hex(0xFFFFFF, 0.9f), 1.0f);
    }
  }
  // A gold star above, with a few sparkles.
  c.Glow({256, 780}, 90, Hex(0xFFD27A, 0.4f));
  c.Star({256, 780}, 62, 27, 5, Hex(0xF2C45A));
  c.Star({256, 780}, 50, 22, 5, Hex(0xFFE29A));
  for (int i = 0; i < 14; ++i)
    c.Star({110 + 300 * Hash01(i, 0, 61u), 620 + 300 * Hash01(i, 1, 63u)}, 7, 2.5f, 4,
           Hex(0xFFF1C2, 0.85f));
}

void DrawPhotoStudio(BandCanvas& c, const WallColors& colors) {
  // A softbox on a stand on the left.
  c.Line({150, 250}, {150, 470}, 4, Hex(0x2A2A33));
  c.Line({150, 250}, {120, 230}, 3, Hex(0x2A2A33));
  c.Line({150, 250}, {180, 230}, 3, Hex(0x2A2A33));
  c.Glow({150, 540}, 110, Hex(0xFFFFFF, 0.55f));
  c.RoundedRect({150, 540}, {62, 80}, 6, Hex(0x2A2A33));
  c.RoundedRect({150, 540}, {54, 72}, 4, Hex(0xFFFDF8));
  c.RoundedRect({150, 540}, {40, 58}, 3, Hex(0xFFFFFF));
  // A ring light on the right, tinted by the set's colour at its rim.
  c.Line({372, 250}, {372, 470}, 4, Hex(0x2A2A33));
  c.Glow({372, 540}, 95, WithAlpha(Mix(colors.neon, Hex(0xFFFFFF), 0.6f), 0.55f));
  c.Ring({372, 540}, 58, 16, Hex(0x2A2A33));
  c.Ring({372, 540}, 58, 11, Hex(0xFFFFFF));
  c.Ring({372, 540}, 48, 2, WithAlpha(colors.neon, 0.8f));
  c.Disc({372, 540}, 8, Hex(0x2A2A33), 1.0f);
  // Tape marks on the paper's floor.
  c.Line({230, 272}, {260, 272}, 4, WithAlpha(colors.neon, 0.7f));
  c.Line({245, 258}, {245, 286}, 4, WithAlpha(colors.neon, 0.7f));
}

void DrawProps(BandCanvas& c, SetKind kind, const WallColors& colors) {
  switch (kind) {
    case SetKind::Bedroom:
      return DrawBedroom(c, colors);
    case SetKind::Loft:
      return DrawLoft(c, colors);
    case SetKind::Garden:
      return DrawGarden(c, colors);
    case SetKind::NeonStudio:
      return DrawNeonStudio(c, colors);
    case SetKind::Backstage:
      return DrawBackstage(c, colors);
    case SetKind::PhotoStudio:
      return DrawPhotoStudio(c, colors);
  }
}

}  // namespace

bool DrawWallTextureStep(SetKind kind, glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  const WallKey key = KeyOf(kind, bottom, top, neon);
  if (Walls().Find(key)) return true;
  std::optional<WallWork>& work = Work();
  if (!work || work->key != key) {
    // The oldest kept wall would be let go once this one is made: it goes first, so the wall
    // being drawn does not sit beside it.
    Walls().MakeRoomForOne();
    gs::TexturePtr texture = NewWallTexture(PackLatestWall());
    work.emplace(WallWork{key, 0, std::move(texture), WallPainter(kind, {bottom, top, neon})});
  }
  const int piece = work->next++;
  const WallColors colors{bottom, top, neon};
  gs::Texture& wall = *work->texture;
  BandCanvas& band = work->band;
  const int stepEnd = kWallHeight * (piece + 1) / kWallSteps;
  for (int y0 = kWallHeight * piece / kWallSteps; y0 < stepEnd; y0 += kFloatRows) {
    band.HoldRows(y0, std::min(stepEnd, y0 + kFloatRows));
    for (int y = band.firstRow(); y < band.endRow(); ++y) work->painter.Paint(y, band.Row(y));
    DrawProps(band, kind, colors);
    for (int y = band.firstRow(); y < band.endRow(); ++y) {
      const std::span<const glm::vec4> row = band.Row(y);
      gs::Rgba8* out = wall.pixels().data() + static_cast<std::size_t>(y) * kWallWidth;
      for (std::size_t x = 0; x < row.size(); ++x) out[x] = ToRgba8(row[x]);
    }
  }
  if (piece + 1 < kWallSteps) return false;
  wall.MarkAllDirty();
  Walls().Put(key, KeptWall{{}, work->texture});
  Latest() = {key, std::move(work->texture)};
  work.reset();
  return true;
}

gs::TexturePtr WallTexture(SetKind kind, glm::vec4 bottom, glm::vec4 top, glm::vec4 neon) {
  while (!DrawWallTextureStep(kind, bottom, top, neon)) {
  }
  const WallKey key = KeyOf(kind, bottom, top, neon);
  Walls().Find(key);  // now the most recent
  KeptWall& kept = *Walls().Peek(key);
  LatestWall& latest = Latest();
  if (latest.texture && latest.key == key) return latest.texture;
  std::optional<gs::Texture> spare = PackLatestWall();
  gs::TexturePtr texture = kept.live.lock();
  if (!texture) {
    texture = NewWallTexture(std::move(spare));
    kept.packed.UnpackInto(texture->pixels());
    texture->MarkAllDirty();
    kept.live = texture;
  }
  // Its packed rows stay: packing a wall again at every level change would cost more than they
  // take (about 1 MB).
  latest = {key, texture};
  return texture;
}

namespace {

constexpr int kTableTopSize = 256;

// How far each texel of a table top goes to white: the marble's veins, the same on every table.
// Worked out once (256 kB) and kept, as the tops it serves are. The warp noise runs along whole
// rows (see FbmColumns); the veins' own noise is warped across the row, so it stays per texel.
const std::vector<float>& TableTopVeins() {
  static const std::vector<float> veins = [] {
    constexpr int n = kTableTopSize;
    std::vector<float> out(static_cast<std::size_t>(n) * n);
    std::vector<float> u(n), warpXs(n), warp(n);
    for (int x = 0; x < n; ++x) {
      u[static_cast<std::size_t>(x)] = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      warpXs[static_cast<std::size_t>(x)] = u[static_cast<std::size_t>(x)] * 4.0f;
    }
    FbmColumns warpNoise(2u, 3, warpXs);
    for (int y = 0; y < n; ++y) {
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
      warpNoise.Row(v * 4.0f, warp);
      // v * 8 + 0 is v * 8: v is never -0.
      const float py = v * 8.0f;
      float* row = out.data() + static_cast<std::size_t>(y) * n;
      for (std::size_t x = 0; x < static_cast<std::size_t>(n); ++x) {
        const float vein = Fbm(glm::vec2(u[x] * 3.0f + warp[x] * 2.0f, py), 11u, 4);
        const float line = 1.0f - Smoothstep(0.0f, 0.04f, std::fabs(vein - 0.52f));
        row[x] = 0.25f * line + 0.08f * vein;
      }
    }
    return out;
  }();
  return veins;
}

}  // namespace

gs::TexturePtr TableTopTexture(glm::vec4 base) {
  static std::map<std::tuple<float, float, float>, gs::TexturePtr> cache;
  auto& slot = cache[{base.r, base.g, base.b}];
  if (slot) return slot;
  const std::vector<float>& veins = TableTopVeins();
  PixelCanvas c(kTableTopSize, kTableTopSize);
  for (int y = 0; y < kTableTopSize; ++y)
    for (int x = 0; x < kTableTopSize; ++x)
      c.At(x, y) =
          Mix(base, Hex(0xFFFFFF),
              veins[static_cast<std::size_t>(y) * kTableTopSize + static_cast<std::size_t>(x)]);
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
