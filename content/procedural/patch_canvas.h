// A canvas of float colours held only where it is drawn on: it stands for a large image whose
// colours a function can work out again, and a 16 x 16 tile of it is made (from that function)
// the first time one of its pixels is asked for. Drawing a few shapes over a big background so
// holds the background's floats only under the shapes; the rest stays wherever it was stored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "content/procedural/pixels.h"

namespace content {

class PatchCanvas : public CanvasShapes<PatchCanvas> {
 public:
  static constexpr int kTile = 16;
  // Works out the colours of the pixels [x0, x1) x [y0, y1) into OUT, row after row from y0
  // (OUT holds (x1 - x0) * (y1 - y0) colours).
  using Background = std::function<void(int x0, int y0, int x1, int y1, std::span<glm::vec4> out)>;

  PatchCanvas(int width, int height, Background background);

  int width() const { return _width; }
  int height() const { return _height; }
  // The pixel at (x, y) inside the canvas; its tile is made if it was not yet.
  glm::vec4& At(int x, int y) {
    const std::size_t tile = static_cast<std::size_t>((y / kTile) * _tilesAcross + x / kTile);
    if (_slots[tile] < 0) MakeTile(tile);
    return Pixel(_slots[tile], x % kTile, y % kTile);
  }

  // Calls F(x, y, colour) for every pixel of the tiles made so far.
  template <class F>
  void ForEachMade(F&& f) const {
    for (std::size_t tile = 0; tile < _slots.size(); ++tile) {
      if (_slots[tile] < 0) continue;
      const int tx = static_cast<int>(tile) % _tilesAcross,
                ty = static_cast<int>(tile) / _tilesAcross;
      const int x0 = tx * kTile, y0 = ty * kTile;
      const int x1 = std::min(_width, x0 + kTile), y1 = std::min(_height, y0 + kTile);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          f(x, y, _blocks[Block(_slots[tile])][Offset(_slots[tile], x - x0, y - y0)]);
    }
  }
  // How many tiles have been made.
  int MadeTiles() const { return _made; }

 private:
  // Tiles are stored in blocks of this many, each large enough to be mapped on its own and
  // given straight back when the canvas goes.
  static constexpr int kTilesABlock = 64;

  static std::size_t Block(std::int32_t slot) {
    return static_cast<std::size_t>(slot / kTilesABlock);
  }
  static std::size_t Offset(std::int32_t slot, int x, int y) {
    return static_cast<std::size_t>((slot % kTilesABlock) * kTile * kTile + y * kTile + x);
  }
  glm::vec4& Pixel(std::int32_t slot, int x, int y) {
    return _blocks[Block(slot)][Offset(slot, x, y)];
  }
  void MakeTile(std::size_t tile);

  int _width, _height, _tilesAcross;
  Background _background;
  std::vector<std::int32_t> _slots;  // a tile's place among the made ones, -1 until made
  std::vector<std::vector<glm::vec4>> _blocks;
  int _made = 0;
  std::vector<glm::vec4> _scratch;
};

}  // namespace content
