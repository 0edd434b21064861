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

StampResult ApplyStamp(const TexelMap& map, Texture& target, const StampShape& shape,
                       const StampBrush& brush, std::vector<TexelChange>& changes) {
  StampResult result;
  if (!shape.valid || target.width() != map.width() || target.height() != map.height())
    return result;
  const float opacity = std::clamp(brush.opacity, 0.0f, 1.0f);
  if (!(opacity > 0)) return result;
  const float hardness = std::clamp(brush.hardness, 0.0f, 1.0f);
  const glm::vec4 tint = glm::clamp(brush.color, glm::vec4(0.0f), glm::vec4(1.0f));
  const glm::vec4 solid = tint * 255.0f;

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
  const glm::vec3 dir = shape.direction;
  const bool backFaces = brush.paintBackFaces;

  int x0 = map.width(), y0 = map.height(), x1 = -1, y1 = -1;
  map.ForEachCandidateRun(a, shape.localFromUnit, c, [&](std::uint32_t begin, std::uint32_t end) {
    result.tested += static_cast<int>(end - begin);
    for (std::uint32_t i = begin; i < end; ++i) {
      const TexelPoint& p = points[i];
      glm::vec3 v = p.position - c;
      glm::vec3 q = a * v;
      float d2 = glm::dot(q, q);
      if (d2 >= 1.0f) continue;
      if (!backFaces) {
        const PackedNormal& n = normals[i];
        float facing = static_cast<float>(n.x) * dir.x + static_cast<float>(n.y) * dir.y +
                       static_cast<float>(n.z) * dir.z;
        if (facing > 0) continue;
      }
      ++result.inside;
      float w = opacity * StampFalloff(std::sqrt(d2), hardness);
      if (!(w > 0)) continue;
      glm::vec4 goal;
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
        goal = glm::vec4(d.r, d.g, d.b, d.a) * tint;
      } else {
        goal = solid;
      }
      std::size_t t = static_cast<std::size_t>(p.y) * width + p.x;
      Rgba8& px = pixels[t];
      const Rgba8 before = px;
      auto mix = [w](std::uint8_t from, float to) {
        float f = static_cast<float>(from);
        return static_cast<std::uint8_t>(f + (to - f) * w + 0.5f);
      };
      Rgba8 after{mix(before.r, goal.r), mix(before.g, goal.g), mix(before.b, goal.b),
                  mix(before.a, goal.a)};
      if (after == before) continue;
      px = after;
      changes.push_back({static_cast<std::uint32_t>(t), before});
      ++result.changed;
      x0 = std::min(x0, static_cast<int>(p.x));
      x1 = std::max(x1, static_cast<int>(p.x));
      y0 = std::min(y0, static_cast<int>(p.y));
      y1 = std::max(y1, static_cast<int>(p.y));
    }
  });
  if (result.changed > 0) target.MarkDirty(x0, y0, x1 + 1, y1 + 1);
  return result;
}

}  // namespace gs
