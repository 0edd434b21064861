// Texture-sized pixel buffers kept for reuse: a level builds the same few sizes of textures the
// previous level let go (paint textures, charts, looks), so their storage is handed on
// instead of being given back to the system and mapped, zeroed and faulted in afresh.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/texture.h"

namespace gs {

class PixelBuffers {
 public:
  // Buffers smaller than this are not kept: only the square textures of 1024 (paint textures,
  // charts, looks) come and go with every level, and kept hair or wall buffers were seldom the
  // size the next build asked for, so they only sat beside its peak.
  static constexpr std::size_t kSmallestKeptBytes = 4 * 1024 * 1024;
  // At most this much is kept; a buffer given while that is full is freed. A level lets go of
  // its face and body paint textures and its body chart (12 MiB) and the next one takes as much
  // straight back; the pool is full only between levels, below the peak of a level being played.
  static constexpr std::size_t kMostKeptBytes = 12 * 1024 * 1024;

  // An empty buffer whose capacity is COUNT pixels if a kept one of that size was there (it is
  // taken out of the pool), or with no capacity otherwise.
  static std::vector<Rgba8> Take(std::size_t count);
  // Keeps BUFFER's storage for a later Take of its capacity, or frees it (small, or the pool is
  // full). Safe to call from destructors of objects that outlive the pool.
  static void Give(std::vector<Rgba8>&& buffer);

  // Bytes kept right now, and the number of buffers.
  static std::size_t KeptBytes();
  static std::size_t KeptCount();
  // Frees every kept buffer.
  static void Clear();
};

}  // namespace gs
