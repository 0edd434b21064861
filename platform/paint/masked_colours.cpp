// Masked colours: the running counts of the mask, dense colours and the memory they take.
#include "platform/paint/masked_colours.h"

#include <algorithm>
#include <utility>

namespace gs {
namespace {
// Builds the packed and dense layouts that Find and ForEachSlot read, and hands the colours back
// out. Both drop a mask that is null or of another size, and every texel is then inside.
bool Fits(const std::shared_ptr<const TexelMask>& inside, int width, int height) {
  return inside && inside->width() == width && inside->height() == height;
}
}  // namespace

MaskedColours::MaskedColours(int width, int height, std::shared_ptr<const TexelMask> inside)
    : _width(std::max(0, width)), _height(std::max(0, height)), _inside(std::move(inside)) {
  const std::size_t n = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
  if (!Fits(_inside, _width, _height)) {
    _inside = nullptr;
    _size = n;
    _colours.resize(n);
    return;
  }
  const auto words = _inside->words();
  // Points into the mask's own words, so _inside has to be held as long as this is used.
  _words = words.data();
  _rank.resize(words.size());
  std::uint32_t before = 0;
  for (std::size_t w = 0; w < words.size(); ++w) {
    // Stored before this word's bits are added: words with 3, 0 and 5 bits set get 0, 3 and 3, and
    // 8 colours are held.
    _rank[w] = before;
    before += static_cast<std::uint32_t>(std::popcount(words[w]));
  }
  _size = before;
  _colours.resize(before);
}

MaskedColours MaskedColours::Dense(int width, int height, std::shared_ptr<const TexelMask> inside,
                                   std::vector<Rgb8> colours) {
  MaskedColours out;
  out._width = std::max(0, width);
  out._height = std::max(0, height);
  const std::size_t n =
      static_cast<std::size_t>(out._width) * static_cast<std::size_t>(out._height);
  out._colours = std::move(colours);
  // Find indexes by texel here, so a short vector is filled up with black and a long one cut.
  out._colours.resize(n);
  out._size = n;
  if (Fits(inside, out._width, out._height)) {
    out._inside = std::move(inside);
    out._words = out._inside->words().data();
    out._dense = true;
    // Counts the texels inside, though _colours still holds all n.
    out._size = static_cast<std::size_t>(out._inside->count());
  }
  return out;
}

std::vector<Rgb8> MaskedColours::TakeColours() {
  // Has to come before the reset, which would discard the colours.
  std::vector<Rgb8> colours = std::move(_colours);
  *this = {};
  return colours;
}

std::size_t MaskedColours::memoryBytes(bool countMask) const {
  std::size_t bytes = _colours.capacity() * sizeof(Rgb8) + _rank.capacity() * sizeof(std::uint32_t);
  if (countMask && _inside) bytes += _inside->memoryBytes();
  return bytes;
}

}  // namespace gs
