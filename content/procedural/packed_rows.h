// An image kept while nothing draws with it, in less room than its texture: a row equal to the
// one above it is kept once, and where every texel is opaque only the colours are kept (3 bytes a
// texel). Charts with bands of plain or column-only colour (the arms of the bare body) shrink the
// most. Unpacking gives back the very pixels that were packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/texture.h"

namespace content {

class PackedRows {
 public:
  PackedRows() = default;
  // PIXELS are WIDTH a row, row after row.
  PackedRows(std::span<const gs::Rgba8> pixels, int width);

  int width() const { return _width; }
  int height() const { return static_cast<int>(_rowOf.size()); }
  bool empty() const { return _rowOf.empty(); }
  // Writes the pixels into OUT, resized to width * height.
  void UnpackInto(std::vector<gs::Rgba8>& out) const;
  // Bytes kept.
  std::size_t memoryBytes() const;

 private:
  int _width = 0;
  bool _opaque = true;                // colours only, 3 bytes a texel
  std::vector<std::uint32_t> _rowOf;  // each row's place among the kept rows
  std::vector<std::uint8_t> _bytes;   // the kept rows, one after another
};

}  // namespace content
