// The stamp loop: candidate runs from the texel map's grid, the ellipsoid test, falloff and mix.
#include "platform/paint/stamp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace gs {

StampShape MakeStampShape(const glm::mat4& localToWorld, const glm::vec3& point,
                          const glm::quat& rotation, const glm::vec3& radii) {
  StampShape shape;
  if (!(radii.x > 0 && radii.y > 0 && radii.z > 0)) return shape;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return shape;
  glm::mat3 linear(localToWorld);
  float det = glm::determinant(linear);
  if (!(std::fabs(det) > 1e-18f)) return shape;
  glm::mat3 localFromWorld = glm::inverse(linear);
  glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
  glm::mat3 scaleInv(1.0f / radii.x, 0, 0, 0, 1.0f / radii.y, 0, 0, 0, 1.0f / radii.z);
  glm::mat3 scale(radii.x, 0, 0, 0, radii.y, 0, 0, 0, radii.z);
  shape.unitFromLocal = scaleInv * glm::transpose(axes) * linear;
  shape.localFromUnit = localFromWorld * axes * scale;
  shape.centre = localFromWorld * (point - glm::vec3(localToWorld[3]));
  shape.direction = localFromWorld * (axes * glm::vec3(0, 0, 1));
  shape.valid = true;
  return shape;
}

namespace {
// Four floats at a time (plain scalar code where the target has no vector unit).
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 Splat(float v) {
  return Float4{v, v, v, v};
}

typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint64_t U64x2 __attribute__((vector_size(16)));

// Four quantised coordinates as floats. Widened to integers first, by interleaving with zeros:
// the values are the same, but a vector unit turns 16-bit lanes into floats only one lane at a
// time.
inline Float4 Load4(const std::uint16_t* p) {
  std::uint64_t bits;
  std::memcpy(&bits, p, sizeof bits);
  const U16x8 v = reinterpret_cast<U16x8>(U64x2{bits, 0});
  return __builtin_convertvector(
      reinterpret_cast<Int4>(__builtin_shufflevector(v, U16x8{}, 0, 8, 1, 9, 2, 10, 3, 11)),
      Float4);
}

// One bit a lane of a comparison's result (lane 0 lowest).
inline int LaneBits(Int4 in) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(reinterpret_cast<Float4>(in));
#else
  return (in[0] & 1) | (in[1] & 2) | (in[2] & 4) | (in[3] & 8);
#endif
}

// A where MASK is set, else B.
inline Float4 Select(Int4 mask, Float4 a, Float4 b) {
  return reinterpret_cast<Float4>((reinterpret_cast<Int4>(a) & mask) |
                                  (reinterpret_cast<Int4>(b) & ~mask));
}

// The four channels of a colour's bits, one a lane.
inline Int4 Channels(std::uint32_t bits) {
  const U8x16 bytes = reinterpret_cast<U8x16>(Int4{static_cast<int>(bits), 0, 0, 0});
  const U16x8 words = reinterpret_cast<U16x8>(__builtin_shufflevector(
      bytes, U8x16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  return reinterpret_cast<Int4>(__builtin_shufflevector(words, U16x8{}, 0, 8, 1, 9, 2, 10, 3, 11));
}

static_assert(std::endian::native == std::endian::little, "a colour's bits hold red lowest");

// Mixes each channel of FROM towards TO's by W / 65536, rounding to nearest, as
// from + (((to - from) * w + 32768) >> 16) does, all four at once: the same values to the last bit,
// since every product and sum is an integer below 2^24, which a float holds exactly (|to - from| <=
// 255 and w <= 65536), and the shift of the exact integer rounds as the integer shift does.
inline std::uint32_t MixBits(std::uint32_t from, std::uint32_t to, int w) {
  const Int4 a = Channels(from), b = Channels(to);
  const Float4 scaled =
      __builtin_convertvector(b - a, Float4) * Splat(static_cast<float>(w)) + Splat(32768.0f);
  const Int4 mixed = (a + (__builtin_convertvector(scaled, Int4) >> 16)) & 255;
  // Lanes back to bytes: each 64-bit half holds two lanes, folded into its low 16 bits.
  U64x2 halves = reinterpret_cast<U64x2>(mixed);
  halves |= halves >> 24;
  const U16x8 folded = reinterpret_cast<U16x8>(halves);
  return static_cast<std::uint32_t>(folded[0]) | static_cast<std::uint32_t>(folded[4]) << 16;
}

struct Run {
  const TexelTile* tile;
  std::uint32_t x, y;  // the tile's first texel
};

// Where the colour a texel is mixed towards comes from: one kind a loop, so each inner loop does
// only its own work.
enum class Source { Flat, Design, TintedDesign, ScaledDesign, ScaledTintedDesign };

// What the mixing loop reads, the same for all of a stamp.
struct MixSetup {
  Rgba8* pixels;
  std::uint32_t width;
  const std::uint32_t* offsets;  // of each place in a tile from the tile's first texel
  const Rgba8* design;
  float sx, sy;
  int dw, dh;
  int tint0, tint1, tint2, tint3;
};

// The rectangle of the texels changed so far, inclusive.
struct Box {
  std::uint32_t x0, y0, x1, y1;
};

inline std::uint32_t Bits(Rgba8 c) {
  std::uint32_t v;
  std::memcpy(&v, &c, sizeof v);
  return v;
}
// The colour of BITS (the web build's library has no std::bit_cast).
inline Rgba8 FromBits(std::uint32_t bits) {
  Rgba8 c;
  std::memcpy(static_cast<void*>(&c), &bits, sizeof c);
  return c;
}

// Mixes texels INSIDE[0, count) of RUN (points of the tile, placed by IN_TILE) towards their
// colour by WEIGHTS[k] / 65536 (none where it is 0); writes the texels that changed to OUT, with
// their colours before, and returns how many. Everything it reads is copied into locals first:
// the texel stores are bytes, which the compiler must assume touch anything.
template <Source kSource>
std::uint32_t MixTexels(const MixSetup& setup, const Run& run, const std::uint8_t* inTile,
                        const std::uint32_t* inside, const int* weights, std::uint32_t count,
                        TexelChange* out, Box& box) {
  constexpr bool kScaled = kSource == Source::ScaledDesign || kSource == Source::ScaledTintedDesign;
  constexpr bool kTinted = kSource == Source::TintedDesign || kSource == Source::ScaledTintedDesign;
  Rgba8* const pixels = setup.pixels;
  const Rgba8* const design = setup.design;
  const std::uint32_t* const offsets = setup.offsets;
  const std::uint32_t runX = run.x, runY = run.y, first = runY * setup.width + runX;
  const float sx = setup.sx, sy = setup.sy;
  const int dw = setup.dw, dh = setup.dh;
  const int tint0 = setup.tint0, tint1 = setup.tint1, tint2 = setup.tint2, tint3 = setup.tint3;
  const Rgba8 flat{static_cast<std::uint8_t>(tint0), static_cast<std::uint8_t>(tint1),
                   static_cast<std::uint8_t>(tint2), static_cast<std::uint8_t>(tint3)};
  // The changed places' columns, a bit each. Places only grow along INSIDE, so the first and
  // the last change give the rows.
  std::uint32_t columns = 0;
  std::uint32_t m = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const int w = weights[k];
    if (w <= 0) continue;
    const std::uint32_t at = inTile[inside[k]];
    const std::uint32_t t = first + offsets[at];
    Rgba8 g = flat;
    if constexpr (kSource != Source::Flat) {
      std::size_t di = t;
      if constexpr (kScaled) {
        const std::uint32_t px = runX + at % TexelMap::kTile, py = runY + at / TexelMap::kTile;
        int tx = std::min(dw - 1, static_cast<int>((static_cast<float>(px) + 0.5f) * sx));
        int ty = std::min(dh - 1, static_cast<int>((static_cast<float>(py) + 0.5f) * sy));
        di = static_cast<std::size_t>(ty) * static_cast<std::size_t>(dw) +
             static_cast<std::size_t>(tx);
      }
      const Rgba8 d = design[di];
      if constexpr (kTinted) {
        g = {static_cast<std::uint8_t>((d.r * tint0 + 127) / 255),
             static_cast<std::uint8_t>((d.g * tint1 + 127) / 255),
             static_cast<std::uint8_t>((d.b * tint2 + 127) / 255),
             static_cast<std::uint8_t>((d.a * tint3 + 127) / 255)};
      } else {
        g = d;
      }
    }
    const Rgba8 before = pixels[t];
    const std::uint32_t from = Bits(before), to = Bits(g);
    // A texel already at its colour stays there whatever the weight.
    if (from == to) continue;
    const std::uint32_t after = MixBits(from, to, w);
    if (after == from) continue;
    pixels[t] = FromBits(after);
    out[m++] = {t, before};
    columns |= 1u << (at % TexelMap::kTile);
  }
  if (m > 0) {
    box.x0 = std::min(box.x0, runX + static_cast<std::uint32_t>(std::countr_zero(columns)));
    box.x1 = std::max(box.x1, runX + 31u - static_cast<std::uint32_t>(std::countl_zero(columns)));
    const std::uint32_t width = setup.width;
    box.y0 = std::min(box.y0, out[0].texel / width);
    box.y1 = std::max(box.y1, out[m - 1].texel / width);
  }
  return m;
}

using MixFunction = std::uint32_t (*)(const MixSetup&, const Run&, const std::uint8_t*,
                                      const std::uint32_t*, const int*, std::uint32_t, TexelChange*,
                                      Box&);

MixFunction MixFor(Source source) {
  switch (source) {
    case Source::Flat:
      return MixTexels<Source::Flat>;
    case Source::Design:
      return MixTexels<Source::Design>;
    case Source::TintedDesign:
      return MixTexels<Source::TintedDesign>;
    case Source::ScaledDesign:
      return MixTexels<Source::ScaledDesign>;
    case Source::ScaledTintedDesign:
      return MixTexels<Source::ScaledTintedDesign>;
  }
  return MixTexels<Source::Flat>;
}

typedef std::int8_t I8x16 __attribute__((vector_size(16)));

// The smallest and largest of each byte of NORMALS[0, count) into LO and HI. Sixteen normals
// are 48 bytes, three vectors whose every lane holds the same byte of a normal each time.
void NormalRange(const PackedNormal* normals, std::uint32_t count, std::int8_t lo[3],
                 std::int8_t hi[3]) {
  static_assert(sizeof(PackedNormal) == 3, "three bytes a normal");
  const auto bytes = reinterpret_cast<const std::int8_t*>(normals);
  std::fill(lo, lo + 3, std::int8_t{127});
  std::fill(hi, hi + 3, std::int8_t{-128});
  std::uint32_t k = 0;
  if (count >= 16) {
    I8x16 low[3], high[3];
    for (int r = 0; r < 3; ++r) std::memcpy(&low[r], bytes + 16 * r, sizeof low[r]);
    std::copy(low, low + 3, high);
    for (k = 16; k + 16 <= count; k += 16) {
      for (int r = 0; r < 3; ++r) {
        I8x16 v;
        std::memcpy(&v, bytes + 3 * k + 16 * r, sizeof v);
        const I8x16 below = (v < low[r]);
        const I8x16 above = (v > high[r]);
        low[r] = (v & below) | (low[r] & ~below);
        high[r] = (v & above) | (high[r] & ~above);
      }
    }
    for (int r = 0; r < 3; ++r)
      for (int j = 0; j < 16; ++j) {
        const int c = (16 * r + j) % 3;
        lo[c] = std::min(lo[c], low[r][j]);
        hi[c] = std::max(hi[c], high[r][j]);
      }
  }
  for (; k < count; ++k) {
    const PackedNormal nb = normals[k];
    lo[0] = std::min(lo[0], nb.x), hi[0] = std::max(hi[0], nb.x);
    lo[1] = std::min(lo[1], nb.y), hi[1] = std::max(hi[1], nb.y);
    lo[2] = std::min(lo[2], nb.z), hi[2] = std::max(hi[2], nb.z);
  }
}

thread_local StampTileCounts tileCounts;
}  // namespace

StampTileCounts StampTilesOfThisThread() {
  return tileCounts;
}

StampResult ApplyStamp(const TexelMap& map, Texture& target, const StampShape& shape,
                       const StampBrush& brush, std::vector<TexelChange>& changes) {
  StampResult result;
  if (!shape.valid || target.width() != map.width() || target.height() != map.height())
    return result;
  const float opacity = std::clamp(brush.opacity, 0.0f, 1.0f);
  if (!(opacity > 0)) return result;
  const float hardness = std::clamp(brush.hardness, 0.0f, 1.0f);
  const glm::vec4 tintF = glm::clamp(brush.color, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f;
  const int tint0 = static_cast<int>(tintF.r + 0.5f), tint1 = static_cast<int>(tintF.g + 0.5f);
  const int tint2 = static_cast<int>(tintF.b + 0.5f), tint3 = static_cast<int>(tintF.a + 0.5f);
  const bool untinted = tint0 == 255 && tint1 == 255 && tint2 == 255 && tint3 == 255;

  const Texture* design = brush.texture;
  if (design && (design->width() <= 0 || design->height() <= 0)) return result;
  const bool sameSize =
      design && design->width() == map.width() && design->height() == map.height();
  const float sx =
      design ? static_cast<float>(design->width()) / static_cast<float>(map.width()) : 0.0f;
  const float sy =
      design ? static_cast<float>(design->height()) / static_cast<float>(map.height()) : 0.0f;
  const int dw = design ? design->width() : 0;
  const int dh = design ? design->height() : 0;
  const Rgba8* designPixels = design ? design->pixels().data() : nullptr;

  // The runs of candidate points first, so the loops below work on plain local values.
  // Kept per thread, with room for a wide brush from the start, so strokes never grow it.
  thread_local std::vector<Run> runs;
  if (runs.capacity() < 4096) runs.reserve(4096);
  runs.clear();
  map.ForEachCandidateRun(shape.unitFromLocal, shape.localFromUnit, shape.centre,
                          [](std::uint32_t, std::uint32_t, const TexelTile& tile) {
                            runs.push_back({&tile, tile.x, tile.y});
                          });
  if (runs.empty()) return result;

  Rgba8* const pixels = target.pixels().data();
  const std::uint32_t width = static_cast<std::uint32_t>(map.width());
  // The candidate tiles unpacked, kept per thread for the stamps after this one: a stroke's
  // stamps meet mostly the same tiles. A slot holds one tile of one map (maps are never changed
  // once built; the serial tells a new map from an old one at the same address). A tile may sit
  // in any of the kWays slots of its set, and a new one takes the slot used longest ago: room
  // for the tiles of several stamps of a wide brush on the body (some 65 a stamp) and for all
  // of those of the spray on the hair (some 450), about 2.2 MB. A 1500 s autoplay (1.52 million
  // tiles met) unpacks 79,000 tiles so, 148,000 with 512 slots of 4 ways and 69,000 with 1024 of
  // 8. Four ways made the count swing with the number of sets (132,000 with 896 slots, 80,000
  // with 832); eight keep it near 80,000 from 768 to 896.
  // A stamp never makes room by putting out a tile it met itself: one that meets more tiles
  // than there are slots unpacks the rest each time, instead of every tile putting out the one
  // the next stamp wants first.
  struct Unpacked {
    std::uint64_t serial = 0;
    const TexelTile* tile = nullptr;
    std::uint64_t used = 0;   // when it was last met
    std::uint64_t stamp = 0;  // the stamp that last met it
    bool rest = false;        // normals and places too
    // The smallest and largest of each normal byte over the tile, with the rest: a stamp whose
    // direction every normal of the range faces (or none does) skips the test point by point.
    std::int8_t normalLo[3] = {0, 0, 0}, normalHi[3] = {0, 0, 0};
    TexelMap::TilePoints points;
  };
  constexpr std::size_t kSlots = 832, kWays = 8;
  thread_local std::vector<Unpacked> slots(kSlots);
  thread_local Unpacked passing;  // a tile no slot keeps
  thread_local std::uint64_t uses = 0, stamps = 0;
  const std::uint64_t thisStamp = ++stamps;
  const auto slotFor = [&map, thisStamp](const TexelTile* tile) -> Unpacked& {
    // Neighbouring tiles spread over the sets (a block's tiles are numbered one after another).
    const auto index = static_cast<std::uint64_t>(tile - map.tiles().data());
    const std::size_t set = (index * 0x9E3779B97F4A7C15ull >> 40) % (kSlots / kWays) * kWays;
    Unpacked* oldest = &slots[set];
    for (std::size_t w = 0; w < kWays; ++w) {
      Unpacked& slot = slots[set + w];
      if (slot.tile == tile && slot.serial == map.serial()) {
        oldest = &slot;
        break;
      }
      if (slot.used < oldest->used) oldest = &slot;
    }
    if (oldest->stamp == thisStamp && oldest->tile != tile) {
      passing.tile = nullptr;  // unpacked afresh
      return passing;
    }
    oldest->used = ++uses;
    oldest->stamp = thisStamp;
    return *oldest;
  };
  // The ellipsoid test straight on the quantised coordinates: a point at origin + q * step maps
  // to unit space as A (origin + q * step - centre) = (A diag(step)) q - A (centre - origin).
  glm::mat3 a = shape.unitFromLocal;
  const glm::vec3 step = map.quantStep();
  for (int c = 0; c < 3; ++c) a[c] *= step[c];
  const glm::vec3 c0 = shape.unitFromLocal * (shape.centre - map.quantOrigin());
  const Float4 a00 = Splat(a[0][0]), a01 = Splat(a[1][0]), a02 = Splat(a[2][0]);
  const Float4 a10 = Splat(a[0][1]), a11 = Splat(a[1][1]), a12 = Splat(a[2][1]);
  const Float4 a20 = Splat(a[0][2]), a21 = Splat(a[1][2]), a22 = Splat(a[2][2]);
  const Float4 cx = Splat(c0.x), cy = Splat(c0.y), cz = Splat(c0.z);
  // The facing test in integers: normal bytes times the direction scaled to 2^14.
  const bool backFaces = brush.paintBackFaces;
  const glm::vec3 dirUnit =
      glm::length(shape.direction) > 0 ? glm::normalize(shape.direction) : glm::vec3(0, 0, 1);
  const int dx = static_cast<int>(std::lround(dirUnit.x * 16384.0f));
  const int dy = static_cast<int>(std::lround(dirUnit.y * 16384.0f));
  const int dz = static_cast<int>(std::lround(dirUnit.z * 16384.0f));
  const float strength = opacity * 65536.0f;
  // Falloff without a division: 1 up to `hardness`, then (1 - d) / (1 - hardness).
  const bool hardEdge = hardness >= 1.0f;
  const float soft = hardEdge ? 0.0f : 1.0f / (1.0f - hardness);

  // A hard edge paints every point at full strength.
  const int fullWeight = static_cast<int>(strength + 0.5f);
  const Source source = !designPixels ? Source::Flat
                        : sameSize    ? (untinted ? Source::Design : Source::TintedDesign)
                                   : (untinted ? Source::ScaledDesign : Source::ScaledTintedDesign);
  const MixFunction mix = MixFor(source);
  std::uint32_t offsets[TexelMap::kTile * TexelMap::kTile];
  for (std::uint32_t at = 0; at < TexelMap::kTile * TexelMap::kTile; ++at)
    offsets[at] = at / TexelMap::kTile * width + at % TexelMap::kTile;
  const MixSetup setup{pixels, width, offsets, designPixels, sx,    sy,
                       dw,     dh,    tint0,   tint1,        tint2, tint3};

  int tested = 0, insideCount = 0;
  Box box{width, static_cast<std::uint32_t>(map.height()), 0, 0};
  const std::size_t already = changes.size();
  // A tile's points all at once.
  constexpr std::uint32_t kChunk = TexelMap::TilePoints::kMost;
  std::uint32_t inside[kChunk + 4];
  float distance2[kChunk + 4];
  int weights[kChunk + 4];
  TexelChange madeChanges[kChunk];
  for (const Run& run : runs) {
    // The coordinates first; the normals and places only once some point of the tile is inside.
    Unpacked& slot = slotFor(run.tile);
    ++tileCounts.met;
    if (slot.serial != map.serial() || slot.tile != run.tile) {
      ++tileCounts.unpacked;
      map.UnpackPositions(*run.tile, slot.points);
      slot.serial = map.serial();
      slot.tile = run.tile;
      slot.rest = false;
    }
    const TexelMap::TilePoints& unpacked = slot.points;
    const std::uint16_t* const xs = unpacked.qx;
    const std::uint16_t* const ys = unpacked.qy;
    const std::uint16_t* const zs = unpacked.qz;
    const std::uint8_t* const inTile = unpacked.inTile;
    const PackedNormal* const normals = unpacked.normal;
    const std::uint32_t end = unpacked.count;
    tested += static_cast<int>(end);
    {
      // Pass 1: which points lie inside the ellipsoid, four at a time.
      std::uint32_t n = 0, i = 0;
      for (; i + 4 <= end; i += 4) {
        const Float4 vx = Load4(xs + i), vy = Load4(ys + i), vz = Load4(zs + i);
        const Float4 qx = a00 * vx + a01 * vy + a02 * vz - cx;
        const Float4 qy = a10 * vx + a11 * vy + a12 * vz - cy;
        const Float4 qz = a20 * vx + a21 * vy + a22 * vz - cz;
        const Float4 d2 = qx * qx + qy * qy + qz * qz;
        // Most candidates lie outside: skip the lanes when none is in, and take all four at
        // once when all are.
        const int in = LaneBits(d2 < Splat(1.0f));
        if (in == 0) continue;
        if (in == 15) {
          const Int4 at = Int4{0, 1, 2, 3} + static_cast<int>(i);
          std::memcpy(inside + n, &at, sizeof at);
          std::memcpy(distance2 + n, &d2, sizeof d2);
          n += 4;
          continue;
        }
        for (int l = 0; l < 4; ++l) {
          inside[n] = i + static_cast<std::uint32_t>(l);
          distance2[n] = d2[l];
          n += d2[l] < 1.0f;
        }
      }
      for (; i < end; ++i) {
        const glm::vec3 q = a * glm::vec3(xs[i], ys[i], zs[i]) - c0;
        const float d2 = glm::dot(q, q);
        inside[n] = i;
        distance2[n] = d2;
        n += d2 < 1.0f;
      }
      if (n == 0) continue;
      if (!slot.rest) {
        map.UnpackNormalsAndPlaces(*run.tile, slot.points);
        slot.rest = true;
        NormalRange(normals, end, slot.normalLo, slot.normalHi);
      }
      // The tile's rows of the texture and the design are wanted next; ask for them all at once.
      for (std::uint32_t r = 0; r < TexelMap::kTile; ++r) {
        const std::size_t row = static_cast<std::size_t>(run.y + r) * width + run.x;
        __builtin_prefetch(pixels + row);
        if (designPixels && sameSize) __builtin_prefetch(designPixels + row);
      }
      // Pass 2: the points facing the brush, kept in place at the front of the chunk's lists.
      std::uint32_t facing = n;
      // The facing test's bounds over the tile's normals: each term is largest and smallest at
      // an end of its byte's range.
      int most = 0, least = 0;
      if (!backFaces) {
        const int d[3] = {dx, dy, dz};
        for (int c = 0; c < 3; ++c) {
          const int atLo = slot.normalLo[c] * d[c], atHi = slot.normalHi[c] * d[c];
          most += std::max(atLo, atHi);
          least += std::min(atLo, atHi);
        }
      }
      if (!backFaces && least > 0) {
        facing = 0;  // all face away
      } else if (!backFaces && most > 0) {
        facing = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
          const std::uint32_t j = inside[k];
          const PackedNormal nb = normals[j];
          inside[facing] = j;
          distance2[facing] = distance2[k];
          facing += nb.x * dx + nb.y * dy + nb.z * dz <= 0;
        }
      }
      insideCount += static_cast<int>(facing);
      if (facing == 0 || (hardEdge && fullWeight <= 0)) continue;
      // Pass 3: their weights, four at a time: 1 up to `hardness`, then (1 - d) / (1 - hardness).
      if (hardEdge) {
        for (std::uint32_t k = 0; k < facing; ++k) weights[k] = fullWeight;
      } else {
        for (std::uint32_t k = facing; k < facing + 4; ++k) distance2[k] = 0.0f;
        for (std::uint32_t k = 0; k < facing; k += 4) {
          Float4 d2;
          std::memcpy(&d2, distance2 + k, sizeof d2);
          const Float4 d{std::sqrt(d2[0]), std::sqrt(d2[1]), std::sqrt(d2[2]), std::sqrt(d2[3])};
          const Float4 falloff =
              Select(d > Splat(hardness), (Splat(1.0f) - d) * Splat(soft), Splat(1.0f));
          const Int4 w = __builtin_convertvector(Splat(strength) * falloff + Splat(0.5f), Int4);
          std::memcpy(weights + k, &w, sizeof w);
        }
      }
      // Pass 4: mix them.
      const std::uint32_t made = mix(setup, run, inTile, inside, weights, facing, madeChanges, box);
      changes.insert(changes.end(), madeChanges, madeChanges + made);
    }
  }
  result.tested = tested;
  result.inside = insideCount;
  result.changed = static_cast<int>(changes.size() - already);
  if (result.changed > 0)
    target.MarkDirty(static_cast<int>(box.x0), static_cast<int>(box.y0),
                     static_cast<int>(box.x1) + 1, static_cast<int>(box.y1) + 1);
  return result;
}

}  // namespace gs
