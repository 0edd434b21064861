// A canvas of float colours holding only the rows [y0, y1) of a taller image: an image is drawn a
// band at a time, each band's colours filled in, every shape drawn over it (the shapes keep to its
// rows) and the band stored away before the next, so the floats of the whole image are never
// held at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "content/procedural/pixels.h"

namespace content {

class BandCanvas : public CanvasShapes<BandCanvas> {
 public:
  BandCanvas(int width, int height) : _width(std::max(0, width)), _height(std::max(0, height)) {}

  // Holds the rows [y0, y1) (clamped to the image) from now on; their colours are left as they
  // were, to be filled in through Row.
  void HoldRows(int y0, int y1) {
    _y0 = std::clamp(y0, 0, _height);
    _y1 = std::clamp(y1, _y0, _height);
    _pixels.resize(static_cast<std::size_t>(_y1 - _y0) * static_cast<std::size_t>(_width));
  }

  int width() const { return _width; }
  int height() const { return _height; }
  int firstRow() const { return _y0; }
  int endRow() const { return _y1; }
  bool HoldsRow(int y) const { return y >= _y0 && y < _y1; }

  // The pixel at (x, y), in a held row.
  glm::vec4& At(int x, int y) { return _pixels[Index(x, y)]; }
  // Row Y (a held one), WIDTH colours.
  std::span<glm::vec4> Row(int y) {
    return std::span<glm::vec4>(_pixels).subspan(Index(0, y), static_cast<std::size_t>(_width));
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - _y0) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }
  int _width, _height, _y0 = 0, _y1 = 0;
  std::vector<glm::vec4> _pixels;
};

}  // namespace content
