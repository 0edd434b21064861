// The points of a texel map being built: their positions while the triangles are rasterised,
// then, in the same memory shrunk to half, their 16-bit steps across the map's bounds. The
// positions and the steps are never held side by side, so a big map costs 12 bytes a point at
// most and 6 while its tiles are filled.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <memory>
#include <new>

namespace gs {

class PointStore {
 public:
  struct Steps {
    std::uint16_t x, y, z;
  };

  // Room for N positions without growing.
  void Reserve(std::size_t n) {
    if (n > _room) MakeRoom(n);
  }
  void Push(const glm::vec3& p) {
    if (_count == _room) MakeRoom(std::max<std::size_t>(1024, _room * 2));
    std::memcpy(_bytes.get() + _count * sizeof(glm::vec3), &p, sizeof p);
    ++_count;
  }
  std::size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  // The I-th position (until ToSteps).
  glm::vec3 position(std::size_t i) const {
    glm::vec3 p;
    std::memcpy(&p, _bytes.get() + i * sizeof(glm::vec3), sizeof p);
    return p;
  }
  // Replaces each position, in order, by STEPOF(position) and lets go of the room left over. A
  // step is written below any position still to be read, so one pass does it in place.
  template <class F>
  void ToSteps(F&& stepOf) {
    ToSteps(0, _count, stepOf);
  }
  // The same for the positions [FROM, TO) only, to spread the pass: calls must come in order,
  // each from where the last ended, and the one that reaches size() lets go of the room.
  template <class F>
  void ToSteps(std::size_t from, std::size_t to, F&& stepOf) {
    for (std::size_t i = from; i < to; ++i) {
      const Steps s = stepOf(position(i));
      std::memcpy(_bytes.get() + i * sizeof(Steps), &s, sizeof s);
    }
    if (to < _count) return;
    if (_count > 0) Realloc(_count * sizeof(Steps));
    _room = 0;  // no more positions
  }
  // The I-th point's steps (after ToSteps).
  Steps steps(std::size_t i) const {
    Steps s;
    std::memcpy(&s, _bytes.get() + i * sizeof(Steps), sizeof s);
    return s;
  }
  void Clear() {
    _bytes.reset();
    _count = _room = 0;
  }

 private:
  // Room for N positions in all.
  void MakeRoom(std::size_t n) {
    Realloc(n * sizeof(glm::vec3));
    _room = n;
  }
  // realloc keeps what is there and, for big blocks, shrinks them where they lie.
  void Realloc(std::size_t bytes) {
    void* moved = std::realloc(_bytes.get(), bytes);
    if (!moved) throw std::bad_alloc();
    (void)_bytes.release();
    _bytes.reset(static_cast<std::byte*>(moved));
  }
  struct Free {
    void operator()(std::byte* p) const { std::free(p); }
  };
  std::unique_ptr<std::byte, Free> _bytes;
  std::size_t _count = 0;
  std::size_t _room = 0;
};

}  // namespace gs
