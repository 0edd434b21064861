// The stamp loop: candidate runs from the texel map's grid, the ellipsoid test, falloff and mix.
#include "platform/paint/stamp.h"

#include <algorithm>
#include <cmath>

namespace gs {

StampShape MakeStampShape(const glm::mat4& localToWorld, const glm::vec3& point,
                          const glm::quat& rotation, const glm::vec3& radii) {
  StampShape shape;
  if (!(radii.x > 0 && radii.y > 0 && radii.z > 0)) return shape;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return shape;
  glm::mat3 linear(localToWorld);
  float det = glm::determinant(linear);
  if (!(std::fabs(det) > 1e-18f)) return shape;
  glm::mat3 localFromWorld = glm::inverse(linear);
  glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
  glm::mat3 scaleInv(1.0f / radii.x, 0, 0, 0, 1.0f / radii.y, 0, 0, 0, 1.0f / radii.z);
  glm::mat3 scale(radii.x, 0, 0, 0, radii.y, 0, 0, 0, radii.z);
  shape.unitFromLocal = scaleInv * glm::transpose(axes) * linear;
  shape.localFromUnit = localFromWorld * axes * scale;
  shape.centre = localFromWorld * (point - glm::vec3(localToWorld[3]));
  shape.direction = localFromWorld * (axes * glm::vec3(0, 0, 1));
  shape.valid = true;
  return shape;
}

namespace {
// Mixes FROM towards TO by W / 65536, rounding to nearest.
inline std::uint8_t Mix(std::uint8_t from, int to, int w) {
  return static_cast<std::uint8_t>(from + (((to - from) * w + 32768) >> 16));
}
}  // namespace

StampResult ApplyStamp(const TexelMap& map, Texture& target, const StampShape& shape,
                       const StampBrush& brush, std::vector<TexelChange>& changes) {
  StampResult result;
  if (!shape.valid || target.width() != map.width() || target.height() != map.height())
    return result;
  const float opacity = std::clamp(brush.opacity, 0.0f, 1.0f);
  if (!(opacity > 0)) return result;
  const float hardness = std::clamp(brush.hardness, 0.0f, 1.0f);
  const glm::vec4 tintF = glm::clamp(brush.color, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f;
  const int tint[4] = {static_cast<int>(tintF.r + 0.5f), static_cast<int>(tintF.g + 0.5f),
                       static_cast<int>(tintF.b + 0.5f), static_cast<int>(tintF.a + 0.5f)};
  const bool untinted = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;

  const Texture* design = brush.texture;
  if (design && (design->width() <= 0 || design->height() <= 0)) return result;
  const bool sameSize =
      design && design->width() == map.width() && design->height() == map.height();
  const float sx =
      design ? static_cast<float>(design->width()) / static_cast<float>(map.width()) : 0.0f;
  const float sy =
      design ? static_cast<float>(design->height()) / static_cast<float>(map.height()) : 0.0f;
  const int dw = design ? design->width() : 0;
  const int dh = design ? design->height() : 0;
  const Rgba8* designPixels = design ? design->pixels().data() : nullptr;

  Rgba8* pixels = target.pixels().data();
  const std::size_t width = static_cast<std::size_t>(map.width());
  const TexelPoint* points = map.points().data();
  const PackedNormal* normals = map.normals().data();
  const glm::mat3 a = shape.unitFromLocal;
  const glm::vec3 c = shape.centre;
  // The facing test in integers: normal bytes times the direction scaled to 2^14.
  const bool backFaces = brush.paintBackFaces;
  glm::vec3 dirUnit =
      glm::length(shape.direction) > 0 ? glm::normalize(shape.direction) : glm::vec3(0, 0, 1);
  const int dx = static_cast<int>(std::lround(dirUnit.x * 16384.0f));
  const int dy = static_cast<int>(std::lround(dirUnit.y * 16384.0f));
  const int dz = static_cast<int>(std::lround(dirUnit.z * 16384.0f));
  const float strength = opacity * 65536.0f;

  const std::size_t already = changes.size();
  int x0 = map.width(), y0 = map.height(), x1 = -1, y1 = -1;
  constexpr std::uint32_t kChunk = 256;
  std::uint32_t inside[kChunk];
  float distance2[kChunk];
  map.ForEachCandidateRun(a, shape.localFromUnit, c, [&](std::uint32_t begin, std::uint32_t end) {
    result.tested += static_cast<int>(end - begin);
    for (std::uint32_t i = begin; i < end;) {
      // Pass 1: which points of this chunk lie inside the ellipsoid.
      const std::uint32_t stop = std::min(end, i + kChunk);
      std::uint32_t n = 0;
      for (; i < stop; ++i) {
        const glm::vec3 v = points[i].position - c;
        const glm::vec3 q = a * v;
        const float d2 = q.x * q.x + q.y * q.y + q.z * q.z;
        inside[n] = i;
        distance2[n] = d2;
        n += d2 < 1.0f;
      }
      // Pass 2: paint them.
      for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t j = inside[k];
        if (!backFaces) {
          const PackedNormal nb = normals[j];
          if (nb.x * dx + nb.y * dy + nb.z * dz > 0) continue;
        }
        ++result.inside;
        const int w =
            static_cast<int>(strength * StampFalloff(std::sqrt(distance2[k]), hardness) + 0.5f);
        if (w <= 0) continue;
        const TexelPoint& p = points[j];
        int goal[4];
        if (designPixels) {
          std::size_t di;
          if (sameSize) {
            di = static_cast<std::size_t>(p.y) * width + p.x;
          } else {
            int tx = std::min(dw - 1, static_cast<int>((static_cast<float>(p.x) + 0.5f) * sx));
            int ty = std::min(dh - 1, static_cast<int>((static_cast<float>(p.y) + 0.5f) * sy));
            di = static_cast<std::size_t>(ty) * static_cast<std::size_t>(dw) +
                 static_cast<std::size_t>(tx);
          }
          const Rgba8 d = designPixels[di];
          if (untinted) {
            goal[0] = d.r, goal[1] = d.g, goal[2] = d.b, goal[3] = d.a;
          } else {
            goal[0] = (d.r * tint[0] + 127) / 255, goal[1] = (d.g * tint[1] + 127) / 255;
            goal[2] = (d.b * tint[2] + 127) / 255, goal[3] = (d.a * tint[3] + 127) / 255;
          }
        } else {
          goal[0] = tint[0], goal[1] = tint[1], goal[2] = tint[2], goal[3] = tint[3];
        }
        const std::size_t t = static_cast<std::size_t>(p.y) * width + p.x;
        Rgba8& px = pixels[t];
        const Rgba8 before = px;
        const Rgba8 after{Mix(before.r, goal[0], w), Mix(before.g, goal[1], w),
                          Mix(before.b, goal[2], w), Mix(before.a, goal[3], w)};
        if (after == before) continue;
        px = after;
        changes.push_back({static_cast<std::uint32_t>(t), before});
        x0 = std::min(x0, static_cast<int>(p.x));
        x1 = std::max(x1, static_cast<int>(p.x));
        y0 = std::min(y0, static_cast<int>(p.y));
        y1 = std::max(y1, static_cast<int>(p.y));
      }
    }
  });
  result.changed = static_cast<int>(changes.size() - already);
  if (result.changed > 0) target.MarkDirty(x0, y0, x1 + 1, y1 + 1);
  return result;
}

}  // namespace gs
