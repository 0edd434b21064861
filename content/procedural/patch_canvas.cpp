// A canvas made a tile at a time from its background.
#include "content/procedural/patch_canvas.h"

#include <algorithm>
#include <utility>

namespace content {

// Tile counts round up, so a width of 40 takes 3 tiles. No background colour is worked out here.
PatchCanvas::PatchCanvas(int width, int height, Background background)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _tilesAcross((_width + kTile - 1) / kTile),
      _background(std::move(background)),
      _slots(static_cast<std::size_t>(_tilesAcross) *
                 static_cast<std::size_t>((_height + kTile - 1) / kTile),
             -1) {}

void PatchCanvas::MakeTile(std::size_t tile) {
  const std::int32_t slot = _made++;
  // Slots are handed out in order, so slot 64 opens the second block. Existing blocks keep their
  // storage, and pixel references from At stay valid.
  if (static_cast<std::size_t>(slot / kTilesABlock) >= _blocks.size())
    _blocks.emplace_back(static_cast<std::size_t>(kTilesABlock * kTile * kTile));
  _slots[tile] = slot;
  const int tx = static_cast<int>(tile) % _tilesAcross, ty = static_cast<int>(tile) / _tilesAcross;
  const int x0 = tx * kTile, y0 = ty * kTile;
  // Tiles at the right and top edges are cut to the canvas. The scratch rows are then shorter than
  // the stored stride of kTile, hence the copy pixel by pixel.
  const int x1 = std::min(_width, x0 + kTile), y1 = std::min(_height, y0 + kTile);
  _scratch.resize(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
  _background(x0, y0, x1, y1, _scratch);
  std::size_t i = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Pixel(slot, x - x0, y - y0) = _scratch[i++];
}

}  // namespace content
