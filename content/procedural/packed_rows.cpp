// Images packed by repeated rows and unused alpha.
#include "content/procedural/packed_rows.h"

#include <algorithm>
#include <cstring>

namespace content {

PackedRows::PackedRows(std::span<const gs::Rgba8> pixels, int width) : _width(std::max(0, width)) {
  if (_width == 0) return;
  const std::size_t w = static_cast<std::size_t>(_width);
  const std::size_t rows = pixels.size() / w;
  _opaque = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(rows * w),
                        [](const gs::Rgba8& p) { return p.a == 255; });
  const std::size_t texelBytes = _opaque ? 3 : 4;
  // Which rows repeat the one above, then the others' bytes, in room made once.
  _rowOf.resize(rows);
  std::uint32_t kept = 0;
  for (std::size_t y = 0; y < rows; ++y) {
    const gs::Rgba8* row = pixels.data() + y * w;
    _rowOf[y] = y > 0 && std::equal(row, row + w, row - w) ? _rowOf[y - 1] : kept++;
  }
  _bytes.resize(static_cast<std::size_t>(kept) * w * texelBytes);
  std::uint8_t* out = _bytes.data();
  for (std::size_t y = 0; y < rows; ++y) {
    if (y > 0 && _rowOf[y] == _rowOf[y - 1]) continue;
    for (const gs::Rgba8* p = pixels.data() + y * w; p != pixels.data() + (y + 1) * w; ++p) {
      *out++ = p->r;
      *out++ = p->g;
      *out++ = p->b;
      if (texelBytes == 4) *out++ = p->a;
    }
  }
}

void PackedRows::UnpackInto(std::vector<gs::Rgba8>& out) const {
  const std::size_t w = static_cast<std::size_t>(_width);
  out.resize(w * _rowOf.size());
  const std::size_t texelBytes = _opaque ? 3 : 4;
  for (std::size_t y = 0; y < _rowOf.size(); ++y) {
    gs::Rgba8* row = out.data() + y * w;
    if (y > 0 && _rowOf[y] == _rowOf[y - 1]) {
      std::memcpy(row, row - w, w * sizeof(gs::Rgba8));
      continue;
    }
    const std::uint8_t* in = _bytes.data() + _rowOf[y] * w * texelBytes;
    for (std::size_t x = 0; x < w; ++x, in += texelBytes)
      row[x] = {in[0], in[1], in[2], texelBytes == 4 ? in[3] : std::uint8_t{255}};
  }
}

std::size_t PackedRows::memoryBytes() const {
  return _bytes.capacity() + _rowOf.capacity() * sizeof(std::uint32_t);
}

}  // namespace content
