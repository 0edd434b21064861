// The autoplay bot's zig-zag sweep.
#include "content/autoplay/sweep.h"

#include <algorithm>

namespace content {

glm::vec2 Sweep::PointAt(const glm::vec4& rect, double t) const {
  const int pass = PassAt(t);
  const double local = t - pass * PassTime();
  // Rounding can bring local / rowTime up to rows; the min keeps the finger on the last row.
  const int row = std::min(rows - 1, static_cast<int>(local / rowTime));
  double along = local / rowTime - row;
  if (row % 2 == 1) along = 1.0 - along;
  glm::vec2 lo(rect.x, rect.y), hi(rect.z, rect.w);
  const glm::vec2 margin = (hi - lo) * inset;
  lo += margin;
  hi -= margin;
  const float shift = (pass % 2) ? passShift : 0.0f;
  // Dividing by rows - 0.5 puts the last row of a half-row-shifted pass on the bottom margin: with
  // 6 rows, 5.5 / 5.5 = 1, against 5 / 5.5 = 0.91 unshifted.
  const float fy = (static_cast<float>(row) + firstRow + shift) / (static_cast<float>(rows) - 0.5f);
  return {lo.x + (hi.x - lo.x) * static_cast<float>(along),
          hi.y - (hi.y - lo.y) * std::min(1.0f, fy)};
}

}  // namespace content
