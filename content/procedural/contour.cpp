// Marching squares and polyline joining.
#include "content/procedural/contour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace content {

// Samples a signed field on a grid, finds which cell edges its zero level crosses, and joins the
// crossings into polylines. Each crossing is known by the integer key of its grid edge, so
// neighbouring cells name the same point and joining never compares coordinates. Resample is a
// separate step that walks a finished polyline by arc length. The cell size must be above zero,
// since the box is divided by it.
std::vector<Polyline> ContourOf(const std::function<float(glm::vec2)>& sdf, glm::vec4 box,
                                float cell, float minLength) {
  // Rounding up makes the grid cover the whole box, possibly reaching past its far side: a width
  // of 1.0 with cells of 0.3 gives 4 cells, ending at 1.2.
  const int nx = std::max(1, static_cast<int>(std::ceil((box.z - box.x) / cell)));
  const int ny = std::max(1, static_cast<int>(std::ceil((box.w - box.y) / cell)));
  auto node = [&](int i, int j) { return glm::vec2(box.x + cell * i, box.y + cell * j); };
  std::vector<float> v(static_cast<std::size_t>((nx + 1) * (ny + 1)));
  auto at = [&](int i, int j) -> float& { return v[static_cast<std::size_t>(j * (nx + 1) + i)]; };
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) at(i, j) = sdf(node(i, j));

  // Edge keys: horizontal edge from node (i, j) to (i + 1, j) and vertical from (i, j) to (i, j +
  // 1).
  auto hKey = [&](int i, int j) { return static_cast<std::int64_t>(j * (nx + 1) + i) * 2; };
  // The lowest bit holds the direction. With nx = 4, node (1, 2) is number 11, so its horizontal
  // edge is 22 and its vertical edge 23; cross decodes keys the same way.
  auto vKey = [&](int i, int j) { return static_cast<std::int64_t>(j * (nx + 1) + i) * 2 + 1; };
  std::unordered_map<std::int64_t, glm::vec2> points;
  auto cross = [&](std::int64_t key) {
    if (points.count(key)) return;
    std::int64_t n = key / 2;
    int i = static_cast<int>(n % (nx + 1)), j = static_cast<int>(n / (nx + 1));
    int i2 = key % 2 ? i : i + 1, j2 = key % 2 ? j + 1 : j;
    float a = at(i, j), b = at(i2, j2);
    // Linear interpolation to the zero: a = -1 and b = 3 give t = 0.25. Nearly equal values take
    // the midpoint, which avoids dividing by zero.
    float t = std::fabs(a - b) > 1e-12f ? a / (a - b) : 0.5f;
    points[key] = glm::mix(node(i, j), node(i2, j2), std::clamp(t, 0.0f, 1.0f));
  };
  std::vector<std::pair<std::int64_t, std::int64_t>> segments;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      float c0 = at(i, j), c1 = at(i + 1, j), c2 = at(i + 1, j + 1), c3 = at(i, j + 1);
      // One bit per corner below zero, going round from node (i, j). With only c0 and c1 inside
      // the index is 3, and the outline runs from the left edge to the right. A corner at exactly
      // zero counts as outside.
      int index = (c0 < 0) | ((c1 < 0) << 1) | ((c2 < 0) << 2) | ((c3 < 0) << 3);
      std::int64_t B = hKey(i, j), T = hKey(i, j + 1), L = vKey(i, j), R = vKey(i + 1, j);
      bool centre = sdf(node(i, j) + glm::vec2(cell * 0.5f)) < 0;
      auto seg = [&](std::int64_t a, std::int64_t b) {
        cross(a);
        cross(b);
        segments.emplace_back(a, b);
      };
      switch (index) {
        // Complementary indices share a case, because swapping inside and outside leaves the
        // outline in place. Segments therefore carry no direction.
        case 1:
        case 14:
          seg(L, B);
          break;
        case 2:
        case 13:
          seg(B, R);
          break;
        case 3:
        case 12:
          seg(L, R);
          break;
        case 4:
        case 11:
          seg(R, T);
          break;
        case 6:
        case 9:
          seg(B, T);
          break;
        case 7:
        case 8:
          seg(L, T);
          break;
        case 5:
          // Only the opposite corners c0 and c2 are inside, so the corner signs cannot tell
          // whether they connect. If the centre is inside they do, and the segments cut off c1 and
          // c3; otherwise they cut off c0 and c2 themselves.
          if (centre) {
            seg(B, R);
            seg(T, L);
          } else {
            seg(L, B);
            seg(R, T);
          }
          break;
        case 10:
          if (centre) {
            seg(L, B);
            seg(R, T);
          } else {
            seg(B, R);
            seg(T, L);
          }
          break;
        default:
          break;
      }
    }

  // An edge borders at most two cells, so it lists at most two segments, and a walk arriving by
  // one has at most one way on.
  std::unordered_map<std::int64_t, std::vector<std::size_t>> byEdge;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    byEdge[segments[s].first].push_back(s);
    byEdge[segments[s].second].push_back(s);
  }
  std::vector<bool> used(segments.size(), false);
  std::vector<Polyline> out;
  for (std::size_t start = 0; start < segments.size(); ++start) {
    if (used[start]) continue;
    used[start] = true;
    std::vector<std::int64_t> keys{segments[start].first, segments[start].second};
    // Walk forward from the last key, then backward from the first.
    for (int dir = 0; dir < 2; ++dir) {
      while (true) {
        std::int64_t end = dir == 0 ? keys.back() : keys.front();
        std::size_t next = segments.size();
        for (std::size_t s : byEdge[end])
          if (!used[s]) next = s;
        // No unused segment is left here: the line has reached the grid's border or come back to
        // its start.
        if (next == segments.size()) break;
        used[next] = true;
        std::int64_t other =
            segments[next].first == end ? segments[next].second : segments[next].first;
        if (dir == 0)
          keys.push_back(other);
        else
          keys.insert(keys.begin(), other);
      }
    }
    Polyline line;
    line.closed = keys.size() > 2 && keys.front() == keys.back();
    // The repeated key is dropped, so keys a, b, c, a become three points and the closing stretch
    // is implied by the flag.
    if (line.closed) keys.pop_back();
    for (auto k : keys) line.points.push_back(points[k]);
    float length = 0;
    for (std::size_t k = 1; k < line.points.size(); ++k)
      length += glm::length(line.points[k] - line.points[k - 1]);
    if (length >= minLength) out.push_back(std::move(line));
  }
  return out;
}

Polyline Resample(const Polyline& line, float spacing) {
  Polyline out;
  out.closed = line.closed;
  if (line.points.size() < 2) return line;
  std::vector<glm::vec2> pts = line.points;
  // Makes the closing stretch real, so that it is measured and sampled like the others.
  if (line.closed) pts.push_back(pts.front());
  float total = 0;
  for (std::size_t k = 1; k < pts.size(); ++k) total += glm::length(pts[k] - pts[k - 1]);
  // The count is rounded and the step fitted to it: length 10 at spacing 3 gives 3 steps of about
  // 3.33. A closed line keeps at least 3 points, an open one both its ends.
  int n = std::max(line.closed ? 3 : 1, static_cast<int>(std::round(total / spacing)));
  float step = total / static_cast<float>(n);
  std::size_t seg = 0;
  float segStart = 0;
  for (int i = 0; i <= n; ++i) {
    // On a closed line the last sample would repeat the first.
    if (line.closed && i == n) break;
    float d = step * static_cast<float>(i);
    // Distances only grow, so the search resumes where it stopped. The bound keeps seg + 1 valid
    // when rounding puts the last sample slightly past the end.
    while (seg + 2 < pts.size() && segStart + glm::length(pts[seg + 1] - pts[seg]) < d) {
      segStart += glm::length(pts[seg + 1] - pts[seg]);
      ++seg;
    }
    float len = glm::length(pts[seg + 1] - pts[seg]);
    float t = len > 0 ? std::clamp((d - segStart) / len, 0.0f, 1.0f) : 0.0f;
    out.points.push_back(glm::mix(pts[seg], pts[seg + 1], t));
  }
  return out;
}

}  // namespace content
