// Texel masks: made from a mask texture, set and counted a bit at a time.
#include "platform/paint/texel_mask.h"

#include <algorithm>
#include <bit>

namespace gs {

TexelMask::TexelMask(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)) {
  const std::size_t n = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
  // Rounded up to whole words, so 65 texels take two. The spare bits of the last word must stay 0,
  // because count() adds up whole words.
  _bits.assign((n + 63) / 64, 0);
}

TexelMask TexelMask::FromTexture(const Texture& texture) {
  TexelMask mask(texture.width(), texture.height());
  const auto& pixels = texture.pixels();
  // The smaller count keeps both the pixel reads and the bit writes in range; texels without a
  // pixel stay outside.
  const std::size_t n = std::min(pixels.size(), static_cast<std::size_t>(mask._width) *
                                                    static_cast<std::size_t>(mask._height));
  for (std::size_t i = 0; i < n; ++i)
    if (pixels[i].r >= 128) mask._bits[i >> 6] |= 1ull << (i & 63);
  return mask;
}

void TexelMask::Set(int x, int y, bool inside) {
  const std::size_t i = Index(x, y);
  // Texel 70, for example, is bit 6 of word 1.
  const std::uint64_t bit = 1ull << (i & 63);
  if (inside)
    _bits[i >> 6] |= bit;
  else
    _bits[i >> 6] &= ~bit;
}

int TexelMask::count() const {
  int n = 0;
  for (std::uint64_t word : _bits) n += std::popcount(word);
  return n;
}

}  // namespace gs
