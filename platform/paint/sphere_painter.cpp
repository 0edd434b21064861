// The sphere painter: one stamp over every open paintable texture of its group, and strokes.
#include "platform/paint/sphere_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/paintable_texture.h"

namespace gs {

// Turns points and directions into ellipsoid stamps on the paintable textures of the painter's
// group. PaintLine splits a segment into PaintAt calls, PaintAt derives a rotation from direction
// and up, and Paint lays that one stamp on each matching texture the paint service lists. The list
// of changed texels is a buffer borrowed from the service and reused from target to target.
glm::quat SpherePainter::RotationFor(const glm::vec3& direction, const glm::vec3& up) {
  glm::vec3 z = glm::length(direction) > 1e-12f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(1, 0, 0), z);
  if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(0, 0, 1), z);
  x = glm::normalize(x);
  glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

bool SpherePainter::MakeBrush(StampBrush& brush) const {
  brush.opacity = opacity;
  brush.hardness = hardness;
  brush.color = color;
  brush.paintBackFaces = paintBackFaces;
  // Null means the flat brush colour. Otherwise this is a bare pointer into blendMode, so the
  // brush must not outlive the painter's hold on that texture.
  brush.texture = nullptr;
  if (blendMode.kind == BlendModeKind::Texture) {
    const Texture* t = blendMode.texture.get();
    if (!t || t->width() <= 0 || t->height() <= 0) {
      if (!_warned) {
        Log::Warning("sphere painter on '" + gameObject().name() +
                     "': the texture blend mode has no texture to paint with; nothing is painted");
        _warned = true;
      }
      return false;
    }
    brush.texture = t;
  }
  return true;
}

PaintResult SpherePainter::Paint(const glm::vec3& point, const glm::quat& rotation) {
  PaintResult result;
  StampBrush brush;
  if (group == PaintableTexture::kClosedGroup || !MakeBrush(brush)) return result;
  glm::vec3 r = radii();
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(r.x > 0 && r.y > 0 && r.z > 0) || !(opacity > 0)) return result;
  result.stamps = 1;
  PaintService& service = PaintService::Of(*this);
  std::vector<TexelChange>& changes = service.changeBuffer();
  for (PaintableTexture* target : service.paintables()) {
    if (target->group != group || !target->open() || !target->isActiveAndEnabled()) continue;
    // Must come before texelMap() and texture() are used: success means both exist and agree in
    // size, which ApplyStamp requires.
    if (!target->Sync()) continue;
    StampShape shape = MakeStampShape(target->transform().localToWorld(), point, rotation, r);
    if (!shape.valid) continue;
    // ApplyStamp appends, so leftovers would reach this target's counters as its own changes.
    changes.clear();
    StampResult s = ApplyStamp(*target->texelMap(), *target->texture(), shape, brush, changes);
    target->AfterStamp(changes);
    ++result.textures;
    result.tested += s.tested;
    result.changed += s.changed;
  }
  return result;
}

PaintResult SpherePainter::PaintAt(const glm::vec3& point, const glm::vec3& direction,
                                   const glm::vec3& up) {
  return Paint(point, RotationFor(direction, up));
}

PaintResult SpherePainter::PaintLine(const glm::vec3& from, const glm::vec3& to,
                                     const glm::vec3& dirFrom, const glm::vec3& dirTo,
                                     const glm::vec3& up, float spacing) {
  // The narrower semi-axis sets the step. Radius 0.1, scale (1, 1, 10) and spacing 0.25 give a
  // step of 0.025, so a drag of 0.09 needs 3.6, rounded up to 4 stamps.
  float width = radius * std::min(std::fabs(scale.x), std::fabs(scale.y));
  float step = std::max(spacing, 0.01f) * width;
  float length = glm::length(to - from);
  int n = 1;
  if (step > 0 && std::isfinite(length) && length > step)
    n = std::min(kMaxStampsPerLine, static_cast<int>(std::ceil(length / step)));
  PaintResult total;
  // Starting at 1 leaves out FROM: four stamps fall at 0.25, 0.5, 0.75 and 1, the last on TO
  // itself, free of rounding.
  for (int k = 1; k <= n; ++k) {
    float t = static_cast<float>(k) / static_cast<float>(n);
    // Need not have unit length, since RotationFor normalises it; opposite directions that cancel
    // out halfway fall back to +z there.
    glm::vec3 dir = glm::mix(dirFrom, dirTo, t);
    PaintResult r = PaintAt(k == n ? to : glm::mix(from, to, t), dir, up);
    total.stamps += r.stamps;
    total.textures += r.textures;
    total.tested += r.tested;
    total.changed += r.changed;
  }
  return total;
}

}  // namespace gs
