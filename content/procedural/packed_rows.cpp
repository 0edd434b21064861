// Images packed by repeated rows and differences from the row above.
//
// A coded opaque row is kept run by run, each run's channels one after another (all its reds,
// then its greens, then its blues), so that a whole run of 16 texels is unpacked at once with a
// few vector operations: a narrow run's 4-bit steps sit in 8 bytes a channel, texel i in byte
// i % 8, the low half for the first 8 texels and the high half for the next 8; a wide run keeps
// a byte a texel and channel. A shorter run at the end of a row keeps the same layout for the
// texels it has.
#include "content/procedural/packed_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/core/bits_as.h"

namespace content {
namespace {

typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint64_t U64x2 __attribute__((vector_size(16)));

// A run's texels, as the vector types above hold them (the same as PackedRows::kRun).
constexpr std::size_t kRunTexels = 16;

using gs::BitsAs;

// A 4-bit step as the byte that adds it (mod 256).
std::uint8_t FromNibble(unsigned nibble) {
  return static_cast<std::uint8_t>((nibble ^ 8u) - 8u);
}

// The 16 steps of one channel of a narrow run, as bytes that add them, from its 8 bytes.
U8x16 NarrowSteps(const std::uint8_t* in) {
  std::uint64_t halves;
  std::memcpy(&halves, in, sizeof halves);
  const U64x2 nibbles = U64x2{halves, halves >> 4} & 0x0F0F0F0F0F0F0F0Full;
  return (BitsAs<U8x16>(nibbles) ^ 8) - 8;
}

U8x16 Load16(const std::uint8_t* in) {
  U8x16 v;
  std::memcpy(&v, in, sizeof v);
  return v;
}

// Four channels of 16 texels laid out as their 64 bytes of RGBA, into OUT.
void Interleave(U8x16 r, U8x16 g, U8x16 b, U8x16 a, U8x16 out[4]) {
  const U8x16 rgLow =
      __builtin_shufflevector(r, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const U8x16 rgHigh =
      __builtin_shufflevector(r, g, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const U8x16 baLow =
      __builtin_shufflevector(b, a, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const U8x16 baHigh =
      __builtin_shufflevector(b, a, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const U16x8 rg0 = BitsAs<U16x8>(rgLow), rg1 = BitsAs<U16x8>(rgHigh);
  const U16x8 ba0 = BitsAs<U16x8>(baLow), ba1 = BitsAs<U16x8>(baHigh);
  const U16x8 t0 = __builtin_shufflevector(rg0, ba0, 0, 8, 1, 9, 2, 10, 3, 11);
  const U16x8 t1 = __builtin_shufflevector(rg0, ba0, 4, 12, 5, 13, 6, 14, 7, 15);
  const U16x8 t2 = __builtin_shufflevector(rg1, ba1, 0, 8, 1, 9, 2, 10, 3, 11);
  const U16x8 t3 = __builtin_shufflevector(rg1, ba1, 4, 12, 5, 13, 6, 14, 7, 15);
  out[0] = BitsAs<U8x16>(t0);
  out[1] = BitsAs<U8x16>(t1);
  out[2] = BitsAs<U8x16>(t2);
  out[3] = BitsAs<U8x16>(t3);
}

// Four opaque black texels.
constexpr U8x16 kOpaqueBlack = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

bool IsZero(U8x16 v) {
  std::uint64_t halves[2];
  std::memcpy(halves, &v, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Whether every texel's alpha is 255: the bytes of all the texels and-ed together, a word at a
// time.
bool AllOpaque(std::span<const gs::Rgba8> pixels) {
  std::uint32_t all = 0xFFFFFFFFu;
  for (const gs::Rgba8& p : pixels) {
    std::uint32_t word;
    std::memcpy(&word, &p, sizeof word);
    all &= word;
  }
  unsigned char bytes[sizeof all];
  std::memcpy(bytes, &all, sizeof bytes);
  return bytes[offsetof(gs::Rgba8, a)] == 255;
}

}  // namespace

PackedRows::PackedRows(std::span<const gs::Rgba8> pixels, int width) : _width(std::max(0, width)) {
  static_assert(kRun == kRunTexels, "a run is one vector of texel bytes");
  if (_width == 0) return;
  const std::size_t w = static_cast<std::size_t>(_width);
  const std::size_t rows = pixels.size() / w;
  _opaque = AllOpaque(pixels.first(rows * w));
  _rows.resize(rows);
  const gs::Rgba8 black{0, 0, 0, 255};
  // Twice over the image: first to tell the rows and runs apart and count the bytes, then to
  // write them into room made once at its size (no growing array is copied or left half empty).
  std::size_t count = 0;
  auto code = [&](bool tell) {
    count = 0;
    std::uint8_t* out = tell ? nullptr : _bytes.data();
    std::size_t run = 0;
    for (std::size_t y = 0; y < rows; ++y) {
      const gs::Rgba8* row = pixels.data() + y * w;
      const gs::Rgba8* above = y > 0 ? row - w : nullptr;
      if (tell) {
        _rows[y] = above && std::memcmp(row, above, w * sizeof(gs::Rgba8)) == 0 ? Row::SameAsAbove
                                                                                : Row::Coded;
      }
      if (_rows[y] == Row::SameAsAbove) continue;
      if (!_opaque) {
        if (out) std::memcpy(out + count, row, w * sizeof(gs::Rgba8));
        count += w * sizeof(gs::Rgba8);
        continue;
      }
      std::size_t x0 = 0;
      // Whole runs as their 64 bytes of RGBA, four vectors: each byte's step from the byte above
      // (from opaque black on the first row, so the alphas step by 0) is the same as texel by
      // texel below, and the alphas' steps of 0 never make a run wide.
      for (; x0 + kRunTexels <= w; x0 += kRun, ++run) {
        U8x16 now[4], step[4];
        std::memcpy(now, row + x0, sizeof now);
        if (above)
          std::memcpy(step, above + x0, sizeof step);
        else
          for (U8x16& v : step) v = kOpaqueBlack;
        for (int i = 0; i < 4; ++i) step[i] = now[i] - step[i];
        if (tell) {
          const U8x16 high = ((step[0] + 8) | (step[1] + 8) | (step[2] + 8) | (step[3] + 8)) & 0xF0;
          const bool narrow = IsZero(high);
          if (run % 8 == 0) _narrow.push_back(0);
          if (narrow) _narrow.back() |= static_cast<std::uint8_t>(1u << (run % 8));
          count += 3 * (narrow ? 8 : kRunTexels);
          continue;
        }
        std::uint8_t bytes[4 * kRunTexels];
        const bool narrow = _narrow[run / 8] & (1u << (run % 8));
        std::memcpy(bytes, narrow ? step : now, sizeof bytes);
        if (!narrow) {
          for (int c = 0; c < 3; ++c, count += kRunTexels)
            for (std::size_t i = 0; i < kRunTexels; ++i) out[count + i] = bytes[4 * i + c];
          continue;
        }
        for (int c = 0; c < 3; ++c, count += 8)
          for (std::size_t i = 0; i < 8; ++i)
            out[count + i] =
                static_cast<std::uint8_t>((bytes[4 * i + c] & 0xF) | (bytes[4 * (i + 8) + c] << 4));
      }
      // The shorter run at the end of the row, a texel at a time.
      for (; x0 < w; x0 += kRun, ++run) {
        const std::size_t k = std::min(w - x0, kRunTexels);
        // The run's channels one after another, and their steps from the texels above (as the
        // bytes that add them).
        std::uint8_t now[3][kRunTexels] = {}, step[3][kRunTexels] = {};
        for (std::size_t i = 0; i < k; ++i) {
          const gs::Rgba8 p = row[x0 + i], a = above ? above[x0 + i] : black;
          now[0][i] = p.r, now[1][i] = p.g, now[2][i] = p.b;
          step[0][i] = static_cast<std::uint8_t>(p.r - a.r);
          step[1][i] = static_cast<std::uint8_t>(p.g - a.g);
          step[2][i] = static_cast<std::uint8_t>(p.b - a.b);
        }
        if (tell) {
          // Every step in -8..7 (the texels past K step by 0).
          bool narrow = true;
          for (int c = 0; c < 3; ++c)
            for (std::size_t i = 0; i < kRunTexels; ++i)
              narrow &= static_cast<std::uint8_t>(step[c][i] + 8) < 16;
          if (run % 8 == 0) _narrow.push_back(0);
          if (narrow) _narrow.back() |= static_cast<std::uint8_t>(1u << (run % 8));
          count += 3 * (narrow ? std::min<std::size_t>(k, 8) : k);
          continue;
        }
        if (!(_narrow[run / 8] & (1u << (run % 8)))) {
          for (int c = 0; c < 3; ++c, count += k) std::memcpy(out + count, now[c], k);
          continue;
        }
        const std::size_t half = std::min<std::size_t>(k, 8);
        for (int c = 0; c < 3; ++c)
          for (std::size_t i = 0; i < half; ++i)
            out[count++] = static_cast<std::uint8_t>((step[c][i] & 0xF) |
                                                     (i + 8 < k ? (step[c][i + 8] & 0xF) << 4 : 0));
      }
    }
  };
  code(true);
  _narrow.shrink_to_fit();
  if (count == 0) return;
  _bytes.resize(count);
  code(false);
}

const std::uint8_t* PackedRows::UnpackRow(std::size_t y, const std::uint8_t* in, std::size_t& run,
                                          gs::Rgba8* row) const {
  const std::size_t w = static_cast<std::size_t>(_width);
  const gs::Rgba8* above = y > 0 ? row - w : nullptr;
  if (_rows[y] == Row::SameAsAbove) {
    std::memcpy(row, above, w * sizeof(gs::Rgba8));
    return in;
  }
  if (!_opaque) {
    std::memcpy(row, in, w * sizeof(gs::Rgba8));
    return in + w * sizeof(gs::Rgba8);
  }
  // The first row's steps are from opaque black.
  const U8x16 black[4] = {U8x16{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255},
                          U8x16{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255},
                          U8x16{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255},
                          U8x16{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}};
  std::size_t x0 = 0;
  for (; x0 + kRunTexels <= w; x0 += kRunTexels, ++run) {
    U8x16 texels[4];
    if (_narrow[run / 8] & (1u << (run % 8))) {
      Interleave(NarrowSteps(in), NarrowSteps(in + 8), NarrowSteps(in + 16), U8x16{}, texels);
      U8x16 from[4];
      if (above)
        std::memcpy(from, above + x0, sizeof from);
      else
        std::memcpy(from, black, sizeof from);
      for (int i = 0; i < 4; ++i) texels[i] += from[i];
      in += 24;
    } else {
      Interleave(Load16(in), Load16(in + 16), Load16(in + 32), U8x16{} + 255, texels);
      in += 48;
    }
    std::memcpy(row + x0, texels, sizeof texels);
  }
  if (x0 == w) return in;
  // The shorter run at the end of the row, a texel at a time.
  const std::size_t k = w - x0;
  if (_narrow[run / 8] & (1u << (run % 8))) {
    const std::size_t stride = std::min<std::size_t>(k, 8);
    for (std::size_t i = 0; i < k; ++i) {
      const gs::Rgba8 a = above ? above[x0 + i] : gs::Rgba8{0, 0, 0, 255};
      const unsigned shift = i < 8 ? 0 : 4;
      auto step = [&](int c) { return FromNibble((in[c * stride + i % 8] >> shift) & 0xFu); };
      row[x0 + i] = {static_cast<std::uint8_t>(a.r + step(0)),
                     static_cast<std::uint8_t>(a.g + step(1)),
                     static_cast<std::uint8_t>(a.b + step(2)), 255};
    }
    in += 3 * stride;
  } else {
    for (std::size_t i = 0; i < k; ++i) row[x0 + i] = {in[i], in[k + i], in[2 * k + i], 255};
    in += 3 * k;
  }
  ++run;
  return in;
}

void PackedRows::UnpackInto(std::vector<gs::Rgba8>& out) const {
  const std::size_t w = static_cast<std::size_t>(_width);
  // Grown a row at a time, so that each row is set while it is still in the cache rather than
  // the whole array being cleared first and then written over.
  out.clear();
  out.reserve(w * _rows.size());
  const std::uint8_t* in = _bytes.data();
  std::size_t run = 0;
  for (std::size_t y = 0; y < _rows.size(); ++y) {
    out.resize((y + 1) * w);
    in = UnpackRow(y, in, run, out.data() + y * w);
  }
}

bool PackedRows::UnpackInto(std::span<gs::Rgba8> out) const {
  const std::size_t w = static_cast<std::size_t>(_width);
  if (out.size() != w * _rows.size()) return false;
  const std::uint8_t* in = _bytes.data();
  std::size_t run = 0;
  for (std::size_t y = 0; y < _rows.size(); ++y) in = UnpackRow(y, in, run, out.data() + y * w);
  return true;
}

std::size_t PackedRows::memoryBytes() const {
  return _bytes.capacity() + _narrow.capacity() + _rows.capacity();
}

}  // namespace content
