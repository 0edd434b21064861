// Building the triangle tree (binned surface-area heuristic) and walking it.
#include "platform/physics/triangle_bvh.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/render/mesh.h"

namespace gs {
namespace {

constexpr int kBins = 16;
constexpr std::uint32_t kMaxLeaf = 4;  // a leaf may hold more only if its triangles can't split
constexpr float kInf = std::numeric_limits<float>::infinity();
// Slab distances are rounded; widening the far end by a few ulps keeps a ray that grazes a box
// (or a box flat as the triangle in it) from missing it.
constexpr float kFarWidening = 1.0f + 4.0f * std::numeric_limits<float>::epsilon();

struct Box {
  glm::vec3 min{kInf};
  glm::vec3 max{-kInf};
  void Grow(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Grow(const Box& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
  }
  float HalfArea() const {
    glm::vec3 e = max - min;
    if (e.x < 0) return 0;
    return e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

}  // namespace

struct TriangleBvh::Builder {
  TriangleBvh& bvh;
  std::vector<Box> boxes;            // per mesh triangle slot being built
  std::vector<glm::vec3> centres;    // per slot
  std::vector<std::uint32_t> order;  // slots, partitioned in place

  void Split(std::uint32_t nodeIndex, int depth) {
    bvh._depth = std::max(bvh._depth, depth + 1);
    Node& node = bvh._nodes[nodeIndex];
    const std::uint32_t first = node.first, count = node.count;
    Box bounds, centreBounds;
    for (std::uint32_t i = first; i < first + count; ++i) {
      bounds.Grow(boxes[order[i]]);
      centreBounds.Grow(centres[order[i]]);
    }
    node.min = bounds.min;
    node.max = bounds.max;
    if (count <= 1 || depth + 1 >= kMaxDepth) return;

    // Cost of a split relative to intersecting every triangle here (traversal step costs 1).
    float bestCost = kInf;
    int bestAxis = -1, bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
      float lo = centreBounds.min[axis], hi = centreBounds.max[axis];
      if (!(hi > lo)) continue;
      float scale = static_cast<float>(kBins) / (hi - lo);
      std::array<Box, kBins> binBox{};
      std::array<std::uint32_t, kBins> binCount{};
      for (std::uint32_t i = first; i < first + count; ++i) {
        int b = std::min(kBins - 1, static_cast<int>((centres[order[i]][axis] - lo) * scale));
        binBox[b].Grow(boxes[order[i]]);
        ++binCount[b];
      }
      std::array<float, kBins - 1> leftCost{};
      Box acc;
      std::uint32_t n = 0;
      for (int b = 0; b < kBins - 1; ++b) {
        acc.Grow(binBox[b]);
        n += binCount[b];
        leftCost[b] = n ? acc.HalfArea() * static_cast<float>(n) : kInf;
      }
      acc = Box{};
      n = 0;
      for (int b = kBins - 1; b > 0; --b) {
        acc.Grow(binBox[b]);
        n += binCount[b];
        if (n == 0 || n == count) continue;
        float cost = leftCost[b - 1] + acc.HalfArea() * static_cast<float>(n);
        if (cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestBin = b;
        }
      }
    }
    if (bestAxis < 0) return;  // every centre in one spot: nothing to split
    float area = bounds.HalfArea();
    float splitCost = 1.0f + (area > 0 ? bestCost / area : 0.0f);
    if (count <= kMaxLeaf && splitCost >= static_cast<float>(count)) return;

    float lo = centreBounds.min[bestAxis];
    float scale = static_cast<float>(kBins) / (centreBounds.max[bestAxis] - lo);
    auto mid =
        std::partition(order.begin() + first, order.begin() + first + count, [&](std::uint32_t s) {
          int b = std::min(kBins - 1, static_cast<int>((centres[s][bestAxis] - lo) * scale));
          return b < bestBin;
        });
    auto leftCount = static_cast<std::uint32_t>(mid - (order.begin() + first));
    if (leftCount == 0 || leftCount == count) return;

    auto left = static_cast<std::uint32_t>(bvh._nodes.size());
    bvh._nodes.push_back({{}, first, {}, leftCount});
    bvh._nodes.push_back({{}, first + leftCount, {}, count - leftCount});
    bvh._nodes[nodeIndex].first = left;  // `node` may dangle after the push_backs
    bvh._nodes[nodeIndex].count = 0;
    Split(left, depth + 1);
    Split(left + 1, depth + 1);
  }
};

TriangleBvh::TriangleBvh(const Mesh& mesh) : TriangleBvh(mesh.positions, mesh.indices) {}

TriangleBvh::TriangleBvh(std::span<const glm::vec3> positions,
                         std::span<const std::uint32_t> indices) {
  Builder b{*this, {}, {}, {}};
  const std::size_t meshTriangles = indices.size() / 3;
  std::vector<std::uint32_t> meshIndex;  // slot -> triangle index in the mesh
  meshIndex.reserve(meshTriangles);
  b.boxes.reserve(meshTriangles);
  b.centres.reserve(meshTriangles);
  for (std::size_t t = 0; t < meshTriangles; ++t) {
    std::uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    Box box;
    box.Grow(positions[i0]);
    box.Grow(positions[i1]);
    box.Grow(positions[i2]);
    b.boxes.push_back(box);
    b.centres.push_back((box.min + box.max) * 0.5f);
    meshIndex.push_back(static_cast<std::uint32_t>(t));
  }
  const auto count = static_cast<std::uint32_t>(meshIndex.size());
  if (count == 0) return;
  b.order.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) b.order[i] = i;
  _nodes.reserve(2 * static_cast<std::size_t>(count));
  _nodes.push_back({{}, 0, {}, count});
  b.Split(0, 0);

  _triangles.reserve(count);
  for (std::uint32_t slot : b.order) {
    std::uint32_t t = meshIndex[slot];
    const glm::vec3& p0 = positions[indices[3 * t]];
    _triangles.push_back(
        {p0, positions[indices[3 * t + 1]] - p0, positions[indices[3 * t + 2]] - p0, t});
  }
}

namespace {

// A ray prepared for box tests: the reciprocal direction (an axis the ray runs parallel to gets
// an infinite reciprocal) and which box corner is met first on each axis.
struct BoxRay {
  glm::vec3 origin;
  glm::vec3 inv;
  bool flip[3];
};

// Entry distance of the ray into a box, clipped to [0, maxDistance]; false if it misses. A ray
// lying in a box face gives 0 * inf = NaN on that axis; the comparisons below skip NaNs, so such
// a ray counts as inside the slab (the box is closed).
template <class NodeT>
inline bool EnterBox(const NodeT& n, const BoxRay& r, float maxDistance, float& tEnter) {
  float enter = 0.0f, exit = maxDistance;
  for (int a = 0; a < 3; ++a) {
    float nearT = ((r.flip[a] ? n.max[a] : n.min[a]) - r.origin[a]) * r.inv[a];
    float farT = ((r.flip[a] ? n.min[a] : n.max[a]) - r.origin[a]) * r.inv[a] * kFarWidening;
    if (nearT > enter) enter = nearT;
    if (farT < exit) exit = farT;
  }
  tEnter = enter;
  return enter <= exit;
}

}  // namespace

bool TriangleBvh::Intersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            TriangleRayHit& hit, bool cullBackFaces) const {
  if (_nodes.empty() || !(maxDistance >= 0.0f)) return false;
  BoxRay boxRay{origin, 1.0f / direction, {}};
  for (int a = 0; a < 3; ++a) boxRay.flip[a] = std::signbit(boxRay.inv[a]);
  float best = maxDistance;
  std::int64_t bestSlot = -1;
  float bestU = 0, bestV = 0;

  struct Pending {
    std::uint32_t node;
    float enter;
  };
  std::array<Pending, kMaxDepth + 1> stack;
  int top = 0;
  float enter;
  if (!EnterBox(_nodes[0], boxRay, best, enter)) return false;
  std::uint32_t current = 0;
  for (;;) {
    const Node& node = _nodes[current];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Triangle& tri = _triangles[i];
        float t, u, v;
        if (IntersectTriangle(origin, direction, tri.p0, tri.e1, tri.e2, best, cullBackFaces, t, u,
                              v)) {
          best = t;
          bestSlot = i;
          bestU = u;
          bestV = v;
        }
      }
    } else {
      const Node& a = _nodes[node.first];
      const Node& b = _nodes[node.first + 1];
      float ta, tb;
      bool hitA = EnterBox(a, boxRay, best, ta);
      bool hitB = EnterBox(b, boxRay, best, tb);
      if (hitA && hitB) {
        std::uint32_t nearNode = node.first, farNode = node.first + 1;
        if (tb < ta) {
          std::swap(nearNode, farNode);
          std::swap(ta, tb);
        }
        stack[static_cast<std::size_t>(top++)] = {farNode, tb};
        current = nearNode;
        continue;
      }
      if (hitA || hitB) {
        current = hitA ? node.first : node.first + 1;
        continue;
      }
    }
    // Next pending node that may still beat the best hit.
    bool found = false;
    while (top > 0) {
      const Pending& p = stack[static_cast<std::size_t>(--top)];
      if (p.enter <= best) {
        current = p.node;
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  if (bestSlot < 0) return false;
  const Triangle& tri = _triangles[static_cast<std::size_t>(bestSlot)];
  hit.triangle = static_cast<int>(tri.index);
  hit.distance = best;
  hit.u = bestU;
  hit.v = bestV;
  hit.normal = glm::cross(tri.e1, tri.e2);
  return true;
}

}  // namespace gs
