// A 64-bit digest (FNV-1a) of a texture's texels, channel by channel, for tests that pin what
// art draws: any texel changed by one step changes it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/render/texture.h"

namespace gs::testing {

inline std::uint64_t PixelDigest(std::span<const gs::Rgba8> pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (const gs::Rgba8& p : pixels)
    for (std::uint8_t c : {p.r, p.g, p.b, p.a}) h = (h ^ c) * 1099511628211ull;
  return h;
}

inline std::uint64_t PixelDigest(const gs::Texture& t) {
  return PixelDigest(t.pixels());
}

}  // namespace gs::testing
