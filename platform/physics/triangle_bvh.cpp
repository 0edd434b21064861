// Building the triangle tree (binned surface-area heuristic) and walking it.
#include "platform/physics/triangle_bvh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/render/mesh.h"

namespace gs {
namespace {

constexpr int kBins = 16;
// Nodes of this many triangles or fewer are leaves: four to a leaf casts as fast as two here and
// needs little more than half the nodes (32 bytes each; the character's trees are megabytes).
constexpr std::uint32_t kMinSplit = 4;
constexpr std::uint32_t kMaxLeaf = 4;  // a leaf may hold more only if its triangles can't split
constexpr float kInf = std::numeric_limits<float>::infinity();
// Slab distances are rounded; widening the far end by a few ulps keeps a ray that grazes a box
// (or a box flat as the triangle in it) from missing it.
constexpr float kFarWidening = 1.0f + 4.0f * std::numeric_limits<float>::epsilon();

// Left uninitialised by default (the builder makes many); Empty() is the box of nothing.
struct Box {
  glm::vec3 min;
  glm::vec3 max;
  static Box Empty() { return {glm::vec3(kInf), glm::vec3(-kInf)}; }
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
  struct Item {
    Box box;
    glm::vec3 centre;
    std::uint32_t triangle;  // in the mesh
  };
  struct Bin {
    Box box;
    std::uint32_t count;
  };

  TriangleBvh& bvh;
  std::vector<Item> items;  // partitioned in place; leaves own contiguous runs
  // The bin each item fell in at the node being split, kept in step with the items so the
  // partition reads it instead of binning every centre again.
  std::vector<std::uint8_t> binOf;

  static int BinOf(float c, float lo, float scale, int bins) {
    return std::min(bins - 1, static_cast<int>((c - lo) * scale));
  }

  // A leaf of items [first, first + count).
  void MakeLeaf(std::uint32_t nodeIndex, std::uint32_t first, std::uint32_t count) {
    const std::uint32_t held = count < kBigLeaf ? count : kBigLeaf;
    bvh._nodes[nodeIndex].packed = first << kCountBits | held;
    if (held == kBigLeaf) bvh._bigLeaves.push_back({nodeIndex, count});
  }

  // NODE covers items [first, first + count) with the given bounds of boxes and of centres.
  void Split(std::uint32_t nodeIndex, std::uint32_t first, std::uint32_t count, const Box& bounds,
             const Box& centres, int depth) {
    bvh._depth = std::max(bvh._depth, depth + 1);
    Node& node = bvh._nodes[nodeIndex];
    node.min = bounds.min;
    node.max = bounds.max;
    if (count <= kMinSplit || depth + 1 >= kMaxDepth) return MakeLeaf(nodeIndex, first, count);

    // Bin the centres along the axis where they spread most (binning all three axes builds
    // markedly slower for trees that cast no faster); small nodes use fewer bins.
    const glm::vec3 extent = centres.max - centres.min;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Every centre in one spot: nothing to split.
    if (!(extent[axis] > 0.0f)) return MakeLeaf(nodeIndex, first, count);
    const int binCount = static_cast<int>(std::min<std::uint32_t>(kBins, count));
    const float lo = centres.min[axis];
    const float scale = static_cast<float>(binCount) / extent[axis];
    std::array<Bin, kBins> bins;
    std::fill(bins.begin(), bins.begin() + binCount, Bin{Box::Empty(), 0});
    for (std::uint32_t i = first; i < first + count; ++i) {
      const Item& item = items[i];
      const int b = BinOf(item.centre[axis], lo, scale, binCount);
      binOf[i] = static_cast<std::uint8_t>(b);
      Bin& bin = bins[b];
      bin.box.Grow(item.box);
      ++bin.count;
    }

    // Cost of splitting before bin b: area(left) * n(left) + area(right) * n(right).
    std::array<float, kBins> leftCost;
    Box acc = Box::Empty();
    std::uint32_t n = 0;
    for (int b = 0; b < binCount - 1; ++b) {
      acc.Grow(bins[b].box);
      n += bins[b].count;
      leftCost[b] = acc.HalfArea() * static_cast<float>(n);
    }
    float bestCost = kInf;
    int bestBin = 0;
    acc = Box::Empty();
    n = 0;
    for (int b = binCount - 1; b > 0; --b) {
      acc.Grow(bins[b].box);
      n += bins[b].count;
      if (n == 0 || n == count) continue;
      float cost = leftCost[b - 1] + acc.HalfArea() * static_cast<float>(n);
      if (cost < bestCost) {
        bestCost = cost;
        bestBin = b;
      }
    }
    if (bestBin == 0) return MakeLeaf(nodeIndex, first, count);
    // Relative to intersecting every triangle here, with a traversal step costing one test.
    float area = bounds.HalfArea();
    float splitCost = 1.0f + (area > 0.0f ? bestCost / area : 0.0f);
    if (count <= kMaxLeaf && splitCost >= static_cast<float>(count))
      return MakeLeaf(nodeIndex, first, count);

    Box leftBox = Box::Empty(), rightBox = Box::Empty();
    for (int b = 0; b < binCount; ++b) (b < bestBin ? leftBox : rightBox).Grow(bins[b].box);
    // Partition, gathering each side's centre bounds on the way.
    Box leftCentres = Box::Empty(), rightCentres = Box::Empty();
    std::uint32_t i = first, j = first + count;
    while (i < j) {
      if (binOf[i] < bestBin) {
        leftCentres.Grow(items[i].centre);
        ++i;
      } else {
        rightCentres.Grow(items[i].centre);
        --j;
        std::swap(items[i], items[j]);
        std::swap(binOf[i], binOf[j]);
      }
    }
    const std::uint32_t leftCount = i - first;

    auto left = static_cast<std::uint32_t>(bvh._nodes.size());
    bvh._nodes.push_back({});
    bvh._nodes.push_back({});
    bvh._nodes[nodeIndex].packed = left << kCountBits;  // `node` may dangle after the push_backs
    Split(left, first, leftCount, leftBox, leftCentres, depth + 1);
    Split(left + 1, first + leftCount, count - leftCount, rightBox, rightCentres, depth + 1);
  }
};

TriangleBvh::TriangleBvh(const Mesh& mesh) : TriangleBvh(mesh.positions, mesh.indices) {}

TriangleBvh::TriangleBvh(std::span<const glm::vec3> positions,
                         std::span<const std::uint32_t> indices) {
  auto copy = std::make_shared<Copy>(
      Copy{{positions.begin(), positions.end()}, {indices.begin(), indices.end()}});
  _positions = copy->positions;
  _indices = copy->indices;
  _geometry = std::move(copy);
  Build();
}

TriangleBvh::TriangleBvh(std::shared_ptr<const Mesh> mesh) {
  if (!mesh) return;
  _positions = mesh->positions;
  _indices = mesh->indices;
  _geometry = std::move(mesh);
  Build();
}

void TriangleBvh::Build() {
  const std::span<const glm::vec3> positions = _positions;
  const std::span<const std::uint32_t> indices = _indices;
  Builder b{*this, {}, {}};
  const std::size_t meshTriangles = indices.size() / 3;
  if (meshTriangles >= kMaxTriangles) return;
  b.items.reserve(meshTriangles);
  Box bounds = Box::Empty(), centres = Box::Empty();
  for (std::size_t t = 0; t < meshTriangles; ++t) {
    std::uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    Builder::Item item{Box::Empty(), {}, static_cast<std::uint32_t>(t)};
    item.box.Grow(positions[i0]);
    item.box.Grow(positions[i1]);
    item.box.Grow(positions[i2]);
    item.centre = (item.box.min + item.box.max) * 0.5f;
    bounds.Grow(item.box);
    centres.Grow(item.centre);
    b.items.push_back(item);
  }
  const auto count = static_cast<std::uint32_t>(b.items.size());
  if (count == 0) return;
  b.binOf.resize(count);
  _nodes.reserve(2 * static_cast<std::size_t>(count));
  _nodes.push_back({});
  b.Split(0, 0, count, bounds, centres, 0);
  // Room was made for the most nodes a tree of single-triangle leaves could have; leaves of a
  // few triangles leave most of it unused, and a tree lives as long as its mesh.
  _nodes.shrink_to_fit();
  // Leaves are made depth first, not in node order.
  std::sort(_bigLeaves.begin(), _bigLeaves.end(),
            [](const BigLeaf& x, const BigLeaf& y) { return x.node < y.node; });
  _bigLeaves.shrink_to_fit();

  if (meshTriangles <= std::size_t{1} << 16) {
    _narrowTriangles.reserve(count);
    for (const Builder::Item& item : b.items)
      _narrowTriangles.push_back(static_cast<std::uint16_t>(item.triangle));
  } else {
    _triangles.reserve(count);
    for (const Builder::Item& item : b.items) _triangles.push_back(item.triangle);
  }
}

std::uint64_t TriangleBvh::Digest() const {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::uint32_t word) {
    for (int b = 0; b < 4; ++b) {
      h ^= (word >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  auto mixFloat = [&mix](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
  };
  for (const Node& n : _nodes) {
    for (int a = 0; a < 3; ++a) mixFloat(n.min[a]);
    for (int a = 0; a < 3; ++a) mixFloat(n.max[a]);
    mix(n.packed);
  }
  for (const BigLeaf& l : _bigLeaves) {
    mix(l.node);
    mix(l.count);
  }
  for (std::uint16_t t : _narrowTriangles) mix(t);
  for (std::uint32_t t : _triangles) mix(t);
  mix(static_cast<std::uint32_t>(_depth));
  return h;
}

std::uint32_t TriangleBvh::BigLeafCount(std::uint32_t node) const {
  auto it = std::lower_bound(_bigLeaves.begin(), _bigLeaves.end(), node,
                             [](const BigLeaf& l, std::uint32_t n) { return l.node < n; });
  return it != _bigLeaves.end() && it->node == node ? it->count : 0;
}

namespace {

// A ray prepared for box tests: the reciprocal direction (an axis the ray runs parallel to gets
// an infinite reciprocal) and which box corner is met first on each axis.
struct BoxRay {
  glm::vec3 origin;
  glm::vec3 inv;
  bool flip[3];
};

// Narrows [enter, exit] to the ray's stretch between two planes of one axis. A ray lying in such
// a plane gives 0 * inf = NaN; the comparisons skip NaNs, so it counts as inside (boxes are
// closed).
inline void ClipSlab(float lo, float hi, float origin, float inv, bool flip, float& enter,
                     float& exit) {
  float nearT = ((flip ? hi : lo) - origin) * inv;
  float farT = ((flip ? lo : hi) - origin) * inv * kFarWidening;
  if (nearT > enter) enter = nearT;
  if (farT < exit) exit = farT;
}

// Entry distance of the ray into a node's box, clipped to [0, maxDistance]; false if it misses.
template <class NodeT>
inline bool EnterBox(const NodeT& n, const BoxRay& r, float maxDistance, float& tEnter) {
  float enter = 0.0f, exit = maxDistance;
  ClipSlab(n.min.x, n.max.x, r.origin.x, r.inv.x, r.flip[0], enter, exit);
  ClipSlab(n.min.y, n.max.y, r.origin.y, r.inv.y, r.flip[1], enter, exit);
  ClipSlab(n.min.z, n.max.z, r.origin.z, r.inv.z, r.flip[2], enter, exit);
  tEnter = enter;
  return enter <= exit;
}

}  // namespace

bool TriangleBvh::Intersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            TriangleRayHit& hit, bool cullBackFaces) const {
  if (_nodes.empty() || !(maxDistance >= 0.0f)) return false;
  if (!_narrowTriangles.empty())
    return Walk<std::uint16_t>(_narrowTriangles, origin, direction, maxDistance, hit,
                               cullBackFaces);
  return Walk<std::uint32_t>(_triangles, origin, direction, maxDistance, hit, cullBackFaces);
}

// The boxes a ray enters with the full maxDistance are the ones the nearest-hit walk enters
// before its first hit, so this finds a triangle exactly when that walk would find one.
bool TriangleBvh::Occluded(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           bool cullBackFaces) const {
  if (_nodes.empty() || !(maxDistance >= 0.0f)) return false;
  if (!_narrowTriangles.empty())
    return WalkAny<std::uint16_t>(_narrowTriangles, origin, direction, maxDistance, cullBackFaces);
  return WalkAny<std::uint32_t>(_triangles, origin, direction, maxDistance, cullBackFaces);
}

template <class Slot>
bool TriangleBvh::WalkAny(std::span<const Slot> triangles, const glm::vec3& origin,
                          const glm::vec3& direction, float maxDistance, bool cullBackFaces) const {
  BoxRay boxRay{origin, 1.0f / direction, {}};
  for (int a = 0; a < 3; ++a) boxRay.flip[a] = std::signbit(boxRay.inv[a]);
  std::array<std::uint32_t, kMaxDepth + 1> stack;
  int top = 0;
  float enter;
  if (!EnterBox(_nodes[0], boxRay, maxDistance, enter)) return false;
  std::uint32_t current = 0;
  for (;;) {
    const Node& node = _nodes[current];
    if (std::uint32_t count = node.count(); count > 0) {
      if (count == kBigLeaf) count = BigLeafCount(current);
      const std::uint32_t first = node.index();
      for (std::uint32_t i = first; i < first + count; ++i) {
        const std::size_t tri = triangles[i];
        const glm::vec3& p0 = Corner(tri, 0);
        float t, u, v;
        if (IntersectTriangle(origin, direction, p0, Corner(tri, 1) - p0, Corner(tri, 2) - p0,
                              maxDistance, cullBackFaces, t, u, v))
          return true;
      }
    } else {
      const std::uint32_t left = node.index();
      float ta, tb;
      const bool hitA = EnterBox(_nodes[left], boxRay, maxDistance, ta);
      const bool hitB = EnterBox(_nodes[left + 1], boxRay, maxDistance, tb);
      if (hitA && hitB) {
        // Near child first: a blocker is likelier there.
        const bool bFirst = tb < ta;
        stack[static_cast<std::size_t>(top++)] = bFirst ? left : left + 1;
        current = bFirst ? left + 1 : left;
        continue;
      }
      if (hitA || hitB) {
        current = hitA ? left : left + 1;
        continue;
      }
    }
    if (top == 0) return false;
    current = stack[static_cast<std::size_t>(--top)];
  }
}

template <class Slot>
bool TriangleBvh::Walk(std::span<const Slot> triangles, const glm::vec3& origin,
                       const glm::vec3& direction, float maxDistance, TriangleRayHit& hit,
                       bool cullBackFaces) const {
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
    if (std::uint32_t count = node.count(); count > 0) {
      if (count == kBigLeaf) count = BigLeafCount(current);
      const std::uint32_t first = node.index();
      for (std::uint32_t i = first; i < first + count; ++i) {
        const std::size_t tri = triangles[i];
        const glm::vec3& p0 = Corner(tri, 0);
        float t, u, v;
        if (IntersectTriangle(origin, direction, p0, Corner(tri, 1) - p0, Corner(tri, 2) - p0, best,
                              cullBackFaces, t, u, v)) {
          best = t;
          bestSlot = i;
          bestU = u;
          bestV = v;
        }
      }
    } else {
      const std::uint32_t left = node.index();
      const Node& a = _nodes[left];
      const Node& b = _nodes[left + 1];
      float ta, tb;
      bool hitA = EnterBox(a, boxRay, best, ta);
      bool hitB = EnterBox(b, boxRay, best, tb);
      if (hitA && hitB) {
        std::uint32_t nearNode = left, farNode = left + 1;
        if (tb < ta) {
          std::swap(nearNode, farNode);
          std::swap(ta, tb);
        }
        stack[static_cast<std::size_t>(top++)] = {farNode, tb};
        current = nearNode;
        continue;
      }
      if (hitA || hitB) {
        current = hitA ? left : left + 1;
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
  const std::size_t tri = triangles[static_cast<std::size_t>(bestSlot)];
  const glm::vec3& p0 = Corner(tri, 0);
  hit.triangle = static_cast<int>(tri);
  hit.distance = best;
  hit.u = bestU;
  hit.v = bestV;
  hit.normal = glm::cross(Corner(tri, 1) - p0, Corner(tri, 2) - p0);
  return true;
}

}  // namespace gs
