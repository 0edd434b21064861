// Images packed by repeated rows and differences from the row above.
#include "content/procedural/packed_rows.h"

#include <algorithm>
#include <cstring>

namespace content {
namespace {

// Channel difference B - A as a signed step, and back.
int Step(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(b - a));
}
std::uint8_t Apply(std::uint8_t a, int step) {
  return static_cast<std::uint8_t>(a + step);
}

}  // namespace

PackedRows::PackedRows(std::span<const gs::Rgba8> pixels, int width) : _width(std::max(0, width)) {
  if (_width == 0) return;
  const std::size_t w = static_cast<std::size_t>(_width);
  const std::size_t rows = pixels.size() / w;
  _opaque = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(rows * w),
                        [](const gs::Rgba8& p) { return p.a == 255; });
  _rows.resize(rows);
  const gs::Rgba8 black{0, 0, 0, 255};
  // Twice over the image: first to tell the rows and runs apart and count the bytes, then to
  // write them into room made once at its size (no growing array is copied or left half empty).
  std::size_t count = 0;
  auto put = [&](std::uint8_t byte) {
    if (!_bytes.empty()) _bytes[count] = byte;
    ++count;
  };
  auto code = [&](bool tell) {
    count = 0;
    std::size_t run = 0;
    for (std::size_t y = 0; y < rows; ++y) {
      const gs::Rgba8* row = pixels.data() + y * w;
      const gs::Rgba8* above = y > 0 ? row - w : nullptr;
      if (tell) {
        _rows[y] = above && std::equal(row, row + w, above) ? Row::SameAsAbove : Row::Coded;
      }
      if (_rows[y] == Row::SameAsAbove) continue;
      if (!_opaque) {
        for (std::size_t x = 0; x < w; ++x)
          for (std::uint8_t c : {row[x].r, row[x].g, row[x].b, row[x].a}) put(c);
        continue;
      }
      for (std::size_t x0 = 0; x0 < w; x0 += kRun, ++run) {
        const std::size_t x1 = std::min(w, x0 + kRun);
        if (tell) {
          bool narrow = true;
          for (std::size_t x = x0; x < x1 && narrow; ++x) {
            const gs::Rgba8 a = above ? above[x] : black;
            for (int st : {Step(a.r, row[x].r), Step(a.g, row[x].g), Step(a.b, row[x].b)})
              narrow = narrow && st >= -8 && st <= 7;
          }
          if (run % 8 == 0) _narrow.push_back(0);
          if (narrow) _narrow.back() |= static_cast<std::uint8_t>(1u << (run % 8));
        }
        if (!(_narrow[run / 8] & (1u << (run % 8)))) {
          for (std::size_t x = x0; x < x1; ++x)
            for (std::uint8_t c : {row[x].r, row[x].g, row[x].b}) put(c);
          continue;
        }
        // Two channel steps a byte, low half first.
        int half = -1;
        for (std::size_t x = x0; x < x1; ++x) {
          const gs::Rgba8 a = above ? above[x] : black;
          for (int st : {Step(a.r, row[x].r), Step(a.g, row[x].g), Step(a.b, row[x].b)}) {
            const int nibble = st & 0xF;
            if (half < 0) {
              half = nibble;
            } else {
              put(static_cast<std::uint8_t>(half | (nibble << 4)));
              half = -1;
            }
          }
        }
        if (half >= 0) put(static_cast<std::uint8_t>(half));
      }
    }
  };
  code(true);
  _narrow.shrink_to_fit();
  if (count == 0) return;
  _bytes.resize(count);
  code(false);
}

void PackedRows::UnpackInto(std::vector<gs::Rgba8>& out) const {
  const std::size_t w = static_cast<std::size_t>(_width);
  // Grown a row at a time, so that each row is set while it is still in the cache rather than
  // the whole array being cleared first and then written over.
  out.clear();
  out.reserve(w * _rows.size());
  const gs::Rgba8 black{0, 0, 0, 255};
  const std::uint8_t* in = _bytes.data();
  std::size_t run = 0;
  for (std::size_t y = 0; y < _rows.size(); ++y) {
    out.resize((y + 1) * w);
    gs::Rgba8* row = out.data() + y * w;
    const gs::Rgba8* above = y > 0 ? row - w : nullptr;
    if (_rows[y] == Row::SameAsAbove) {
      std::memcpy(row, above, w * sizeof(gs::Rgba8));
      continue;
    }
    if (!_opaque) {
      for (std::size_t x = 0; x < w; ++x, in += 4) row[x] = {in[0], in[1], in[2], in[3]};
      continue;
    }
    for (std::size_t x0 = 0; x0 < w; x0 += kRun, ++run) {
      const std::size_t x1 = std::min(w, x0 + kRun);
      if (!(_narrow[run / 8] & (1u << (run % 8)))) {
        for (std::size_t x = x0; x < x1; ++x, in += 3) row[x] = {in[0], in[1], in[2], 255};
        continue;
      }
      int at = 0;  // nibbles read from this run
      auto next = [&] {
        const int nibble = (at % 2 == 0 ? in[at / 2] : in[at / 2] >> 4) & 0xF;
        ++at;
        return nibble >= 8 ? nibble - 16 : nibble;
      };
      for (std::size_t x = x0; x < x1; ++x) {
        const gs::Rgba8 a = above ? above[x] : black;
        const int r = next(), g = next(), b = next();
        row[x] = {Apply(a.r, r), Apply(a.g, g), Apply(a.b, b), 255};
      }
      in += (at + 1) / 2;
    }
  }
}

std::size_t PackedRows::memoryBytes() const {
  return _bytes.capacity() + _narrow.capacity() + _rows.capacity();
}

}  // namespace content
