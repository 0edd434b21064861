// Masked colours: the red, green and blue of the texels inside a texel mask. Packed, only the
// texels inside are held, one after another in texel order, with a running count per 64-texel
// word of the mask so a texel's colour is found in constant time. Dense, every texel's colour is
// held and the mask only says which ones are inside (for colours that are kept whole anyway).
// Without a mask every texel is inside.
//
// A change counter keeps its reference this way: the masks of paint targets cover a small share
// of a texture, so a reference made for them holds only the colours inside.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/paint/texel_mask.h"
#include "platform/render/texture.h"

namespace gs {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};
static_assert(sizeof(Rgb8) == 3, "three bytes a held colour");

// The bits set in X: the instruction where the build may use it, else a few shifts and adds in
// line (an x86 build for any processor would call the library for it, which costs more than the
// rest of a colour look-up).
inline int CountBits(std::uint64_t x) {
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
}

class MaskedColours {
 public:
  MaskedColours() = default;
  // Packed: WIDTH x HEIGHT texels, those inside INSIDE (null, or of another size: all), black.
  MaskedColours(int width, int height, std::shared_ptr<const TexelMask> inside);
  // Dense: the colours of all WIDTH x HEIGHT texels (resized to that many), those inside INSIDE.
  static MaskedColours Dense(int width, int height, std::shared_ptr<const TexelMask> inside,
                             std::vector<Rgb8> colours);

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }
  // Texels inside.
  std::size_t size() const { return _size; }
  const std::shared_ptr<const TexelMask>& inside() const { return _inside; }

  // The colour of texel TEXEL (y * width + x), or null when it is outside.
  const Rgb8* Find(std::size_t texel) const {
    if (!_inside) return &_colours[texel];
    const std::uint64_t word = _words[texel >> 6];
    const std::uint64_t bit = 1ull << (texel & 63);
    if (!(word & bit)) return nullptr;
    if (_dense) return &_colours[texel];
    return &_colours[_rank[texel >> 6] + static_cast<std::size_t>(CountBits(word & (bit - 1)))];
  }
  // The colours held: of the texels inside in texel order, or of every texel when dense.
  std::vector<Rgb8>& colours() { return _colours; }
  const std::vector<Rgb8>& colours() const { return _colours; }
  // Takes the colours out, leaving this empty.
  std::vector<Rgb8> TakeColours();
  // Calls F(texel, slot) for every texel inside, in texel order: its colour is colours()[slot].
  template <class F>
  void ForEachSlot(F&& f) const {
    if (!_inside) {
      for (std::size_t i = 0; i < _colours.size(); ++i) f(i, i);
      return;
    }
    std::size_t slot = 0;
    const std::size_t words = (_inside->words().size());
    for (std::size_t w = 0; w < words; ++w)
      for (std::uint64_t word = _words[w]; word != 0; word &= word - 1) {
        const std::size_t texel = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
        f(texel, _dense ? texel : slot++);
      }
  }

  // Bytes of the colours and counts, plus the mask's own when COUNT_MASK.
  std::size_t memoryBytes(bool countMask) const;

 private:
  int _width = 0, _height = 0;
  std::shared_ptr<const TexelMask> _inside;
  const std::uint64_t* _words = nullptr;  // the mask's bits
  bool _dense = false;
  std::size_t _size = 0;
  std::vector<std::uint32_t> _rank;  // packed, per word: texels inside before it
  std::vector<Rgb8> _colours;
};

}  // namespace gs
