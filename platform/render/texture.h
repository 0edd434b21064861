// Textures: RGBA8 pixels kept on the CPU, with the rectangle changed since the renderer last
// uploaded them, so the renderer uploads only that part. Row 0 is the bottom row (v = 0).
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gs {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba8&) const = default;
};

struct DirtyRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open [x0,x1) x [y0,y1)
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

class Texture {
 public:
  // Large pixel arrays come from, and go back to, the kept buffers (see pixel_buffers.h).
  Texture(std::string name, int width, int height, Rgba8 fill = {255, 255, 255, 255});
  // A texture whose pixels DRAW writes itself, row after row, instead of a fill that it would
  // only write over: DRAW is handed the empty pixel array with room kept for all of them (a kept
  // buffer when there is one) and assigns or appends them. Whatever it leaves short of width x
  // height is then filled with FILL and anything past that dropped, so no pixel is ever left
  // unset.
  struct DrawnBy {};
  static constexpr DrawnBy kDrawn{};
  template <class Draw>
  Texture(std::string name, int width, int height, DrawnBy, Draw&& draw,
          Rgba8 fill = {255, 255, 255, 255})
      : Texture(std::move(name), width, height, Unfilled{}) {
    draw(_pixels);
    FinishDrawing(fill);
  }
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;
  ~Texture();

  const std::string& name() const { return _name; }
  int width() const { return _width; }
  int height() const { return _height; }
  bool linearFilter = true;
  bool repeat = false;

  Rgba8 Get(int x, int y) const { return _pixels[Index(x, y)]; }
  void Set(int x, int y, Rgba8 c) {
    _pixels[Index(x, y)] = c;
    MarkDirty(x, y, x + 1, y + 1);
  }
  // Bilinear-free lookup by UV (nearest texel, clamped).
  Rgba8 SampleNearest(glm::vec2 uv) const;
  std::vector<Rgba8>& pixels() { return _pixels; }
  const std::vector<Rgba8>& pixels() const { return _pixels; }
  void Fill(Rgba8 c);

  void MarkDirty(int x0, int y0, int x1, int y1) {
    if (_dirty.Empty()) {
      _dirty = {x0, y0, x1, y1};
    } else {
      _dirty = {std::min(_dirty.x0, x0), std::min(_dirty.y0, y0), std::max(_dirty.x1, x1),
                std::max(_dirty.y1, y1)};
    }
    ++_version;
  }
  void MarkAllDirty() { MarkDirty(0, 0, _width, _height); }
  // The renderer takes the dirty rectangle when it uploads (and it becomes empty).
  DirtyRect TakeDirty() { return std::exchange(_dirty, DirtyRect{}); }
  const DirtyRect& dirty() const { return _dirty; }
  std::uint64_t version() const { return _version; }

 private:
  struct Unfilled {};
  // The name and size, with the pixel array empty but with room for every pixel.
  Texture(std::string name, int width, int height, Unfilled);
  // The pixel array brought to exactly width x height (the end filled with FILL), all dirty.
  void FinishDrawing(Rgba8 fill);
  std::size_t Count() const {
    return static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }
  std::string _name;
  int _width;
  int _height;
  std::vector<Rgba8> _pixels;
  DirtyRect _dirty;
  std::uint64_t _version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace gs
