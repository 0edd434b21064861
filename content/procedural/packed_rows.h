// An image kept while nothing draws with it, in less room than its texture: a row equal to the
// one above it is kept once, and where every texel is opaque the colours are kept as their
// differences from the texel above, 4 bits a channel for each run of 16 texels whose differences
// all fit (smooth shading, noise that changes slowly down the image), 8 bits otherwise. Unpacking
// gives back the very pixels that were packed, row after row from the first.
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
  int height() const { return static_cast<int>(_rows.size()); }
  bool empty() const { return _rows.empty(); }
  // Writes the pixels into OUT, resized to width * height.
  void UnpackInto(std::vector<gs::Rgba8>& out) const;
  // Writes the pixels into OUT, which holds width * height of them (a texture's own pixels, say);
  // false, with nothing written, when it holds another number.
  bool UnpackInto(std::span<gs::Rgba8> out) const;
  // Bytes kept.
  std::size_t memoryBytes() const;

 private:
  static constexpr int kRun = 16;  // texels a run
  enum class Row : std::uint8_t { SameAsAbove, Coded };

  // Unpacks row Y into ROW (the row above it already unpacked just before it) from IN, the
  // row's first byte, with RUN the index of its first run; returns where the next row starts
  // and leaves RUN at the next row's first run.
  const std::uint8_t* UnpackRow(std::size_t y, const std::uint8_t* in, std::size_t& run,
                                gs::Rgba8* row) const;

  int _width = 0;
  bool _opaque = true;                // colours only, as differences; otherwise all four bytes
  std::vector<Row> _rows;             // how each row is kept
  std::vector<std::uint8_t> _narrow;  // a bit a run of a coded opaque row: 4 bits a channel
  std::vector<std::uint8_t> _bytes;   // the coded rows' bytes, one row after another
};

}  // namespace content
