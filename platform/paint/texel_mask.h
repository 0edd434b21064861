// A mask over a texture's texels, one bit a texel: the texels a change counter counts. A mask
// drawn as a texture (red of at least 128 inside) takes a 32nd of its memory this way, and a level
// keeps one for every paint target of its stages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/texture.h"

namespace gs {

class TexelMask {
 public:
  TexelMask() = default;
  // WIDTH x HEIGHT texels, all outside (sizes below zero count as zero).
  TexelMask(int width, int height);
  // The texels of TEXTURE whose red channel is at least 128.
  static TexelMask FromTexture(const Texture& texture);

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }
  bool Get(int x, int y) const {
    const std::size_t i = Index(x, y);
    return (_bits[i >> 6] >> (i & 63)) & 1u;
  }
  void Set(int x, int y, bool inside);
  // Texels inside.
  int count() const;
  std::size_t memoryBytes() const { return _bits.capacity() * sizeof(std::uint64_t); }
  // The bits, 64 texels a word: texel y * width + x is bit (i & 63) of word i / 64.
  std::span<const std::uint64_t> words() const { return _bits; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }
  int _width = 0, _height = 0;
  std::vector<std::uint64_t> _bits;
};

}  // namespace gs
