// One brush stamp on one texture: the texels of a texel map whose surface point lies inside an
// ellipsoid are mixed towards the brush colour (or the colour of a design texture at the same
// UV) by opacity x falloff. Plain data in, changed texels out; the painter component drives it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/paint/texel_map.h"
#include "platform/render/texture.h"

namespace gs {

// A texel a stamp changed, with its colour before the stamp.
struct TexelChange {
  std::uint32_t texel;  // y * width + x
  Rgba8 before;
};

// What a stamp lays down.
struct StampBrush {
  float opacity = 1.0f;
  // Fraction of the radius painted at full strength; beyond it the strength falls linearly to 0
  // at the edge (1 = a hard edge, 0 = a cone).
  float hardness = 0.5f;
  glm::vec4 color{1.0f};
  // When set, each texel takes this texture's colour at its own UV, tinted by `color`.
  const Texture* texture = nullptr;
  // Surfaces facing away from the brush (normal along the painting direction) are skipped
  // unless this is set.
  bool paintBackFaces = false;
};

// The ellipsoid in the mesh's own space.
struct StampShape {
  glm::mat3 unitFromLocal{1.0f};  // maps (p - centre) into the unit ball
  glm::mat3 localFromUnit{1.0f};
  glm::vec3 centre{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // painting direction (not normalised)
  bool valid = false;
};

// The ellipsoid centred at world POINT whose axes are ROTATION's x, y and z scaled by RADII, seen
// from an object whose mesh space maps to the world by LOCALTOWORLD.
StampShape MakeStampShape(const glm::mat4& localToWorld, const glm::vec3& point,
                          const glm::quat& rotation, const glm::vec3& radii);

struct StampResult {
  int tested = 0;   // points looked at
  int inside = 0;   // points inside the ellipsoid and facing the brush
  int changed = 0;  // texels whose colour changed
};

// Paints one stamp into TARGET (which must have the map's size), appends the changed texels to
// CHANGES and marks their bounding rectangle dirty.
StampResult ApplyStamp(const TexelMap& map, Texture& target, const StampShape& shape,
                       const StampBrush& brush, std::vector<TexelChange>& changes);

// The candidate tiles the stamps of the calling thread met, and how many of them it had to
// unpack (the others it kept unpacked from a stamp before).
struct StampTileCounts {
  std::uint64_t met = 0;
  std::uint64_t unpacked = 0;
};
StampTileCounts StampTilesOfThisThread();

// The brush strength at normalised distance D (0 centre, 1 edge) for HARDNESS.
inline float StampFalloff(float d, float hardness) {
  if (d >= 1.0f) return 0.0f;
  if (hardness >= 1.0f || d <= hardness) return 1.0f;
  return (1.0f - d) / (1.0f - hardness);
}

}  // namespace gs
