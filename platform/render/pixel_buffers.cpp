// The pool of kept pixel buffers (see pixel_buffers.h).
#include "platform/render/pixel_buffers.h"

#include <mutex>
#include <utility>

namespace gs {
namespace {

// Set while the pool exists: textures held by other statics may die after it at exit, and their
// buffers are then simply freed.
constinit bool poolAlive = false;

struct Pool {
  // Guards kept and bytes, which change together so that bytes stays the sum of BytesOf over the
  // kept buffers.
  std::mutex mutex;
  std::vector<std::vector<Rgba8>> kept;
  std::size_t bytes = 0;

  Pool() { poolAlive = true; }
  ~Pool() { poolAlive = false; }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

std::size_t BytesOf(const std::vector<Rgba8>& buffer) {
  // Counts capacity, not size, because kept buffers have been cleared and their size is 0.
  return buffer.capacity() * sizeof(Rgba8);
}

}  // namespace

std::vector<Rgba8> PixelBuffers::Take(std::size_t count) {
  if (count * sizeof(Rgba8) < kSmallestKeptBytes) return {};
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  for (auto it = pool.kept.begin(); it != pool.kept.end(); ++it)
    if (it->capacity() == count) {
      std::vector<Rgba8> out = std::move(*it);
      pool.kept.erase(it);
      // The move carried the storage along, so out now has the capacity that Give once added.
      pool.bytes -= BytesOf(out);
      return out;
    }
  return {};
}

void PixelBuffers::Give(std::vector<Rgba8>&& buffer) {
  std::vector<Rgba8> taken = std::move(buffer);
  const std::size_t bytes = BytesOf(taken);
  // poolAlive is also false until ThePool first runs, so a buffer given before then is freed too.
  if (bytes < kSmallestKeptBytes || !poolAlive) return;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  // With 8 MiB kept, one more buffer of 4 MiB still fits, and the next is freed. As taken was
  // declared before the lock, its storage is released after the mutex is.
  if (pool.bytes + bytes > kMostKeptBytes) return;
  taken.clear();
  pool.bytes += bytes;
  pool.kept.push_back(std::move(taken));
}

std::size_t PixelBuffers::KeptBytes() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.bytes;
}

std::size_t PixelBuffers::KeptCount() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.kept.size();
}

void PixelBuffers::Clear() {
  // Declared outside the locked block so that the buffers are freed after the mutex is released.
  std::vector<std::vector<Rgba8>> freed;
  {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    freed.swap(pool.kept);
    pool.bytes = 0;
  }
}

}  // namespace gs
