// A bounding-volume hierarchy over the triangles of a mesh, for fast ray queries.
//
// Built once with a binned surface-area heuristic into a flat node array (a node's two
// children sit next to each other); queries walk it near child first and skip boxes beyond the
// best hit so far. The ray may have any non-zero direction: distances are in units of that
// direction's length, which lets a caller cast a world ray in an object's local space (with the
// inverse world matrix) and still get world distances back.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

namespace gs {

struct Mesh;

struct TriangleRayHit {
  int triangle = -1;       // triangle index in the mesh (corners indices[3t..3t+2])
  float distance = 0;      // along the ray, in units of the direction's length
  float u = 0, v = 0;      // weights of corners 1 and 2 (corner 0 weighs 1 - u - v)
  glm::vec3 normal{0.0f};  // geometric normal cross(p1 - p0, p2 - p0), not normalised
};

// Ray against one triangle (corner P0 and edges E1 = P1 - P0, E2 = P2 - P0), Moller-Trumbore.
// A triangle is front facing where cross(E1, E2) points at the ray's origin; with cullBackFaces
// only front faces are hit. Accepts hits with 0 <= t <= maxDistance.
inline bool IntersectTriangle(const glm::vec3& origin, const glm::vec3& direction,
                              const glm::vec3& p0, const glm::vec3& e1, const glm::vec3& e2,
                              float maxDistance, bool cullBackFaces, float& t, float& u, float& v) {
  glm::vec3 p = glm::cross(direction, e2);
  float det = glm::dot(e1, p);
  if (cullBackFaces ? !(det > 0.0f) : !(det != 0.0f)) return false;
  float inv = 1.0f / det;
  glm::vec3 s = origin - p0;
  float uu = glm::dot(s, p) * inv;
  if (uu < 0.0f || uu > 1.0f) return false;
  glm::vec3 q = glm::cross(s, e1);
  float vv = glm::dot(direction, q) * inv;
  if (vv < 0.0f || uu + vv > 1.0f) return false;
  float tt = glm::dot(e2, q) * inv;
  if (!(tt >= 0.0f && tt <= maxDistance)) return false;
  t = tt;
  u = uu;
  v = vv;
  return true;
}

class TriangleBvh {
 public:
  // Triangles whose corners are out of range are left out (their indices stay reserved); a mesh
  // of kMaxTriangles or more gets an empty tree. The tree keeps a copy of the positions and
  // indices.
  TriangleBvh(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices);
  explicit TriangleBvh(const Mesh& mesh);
  // A tree that reads the corners from MESH itself, which it keeps alive, instead of a copy: the
  // mesh's positions and indices must stay as they are while the tree is used (a mesh whose
  // version grew needs a new tree anyway).
  explicit TriangleBvh(std::shared_ptr<const Mesh> mesh);

  // Nearest triangle along origin + t * direction, 0 <= t <= maxDistance.
  bool Intersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 TriangleRayHit& hit, bool cullBackFaces = false) const;
  // Whether any triangle lies along origin + t * direction, 0 <= t <= maxDistance: true exactly
  // when Intersect would find a hit, but the walk stops at the first triangle it meets.
  bool Occluded(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                bool cullBackFaces = false) const;

  int triangleCount() const {
    return static_cast<int>(_narrowTriangles.size() + _triangles.size());
  }
  std::size_t nodeCount() const { return _nodes.size(); }
  int depth() const { return _depth; }
  glm::vec3 boundsMin() const { return _nodes.empty() ? glm::vec3(0.0f) : _nodes[0].min; }
  glm::vec3 boundsMax() const { return _nodes.empty() ? glm::vec3(0.0f) : _nodes[0].max; }

  // FNV-1a over the nodes (boxes bit for bit), the big leaves and the leaf slots: two trees with
  // the same digest walk the same way, so a test can pin how a mesh's tree is built.
  std::uint64_t Digest() const;

  static constexpr int kMaxDepth = 60;  // the query stack holds this many nodes

 private:
  // 28 bytes: the box, and the child or triangles in one word. Inner nodes hold their left
  // child's index times 16 (the right one follows it); leaves their first triangle's slot times
  // 16 plus their count, 1 to 14, or kBigLeaf for a leaf of more (triangles that would not
  // split) whose count _bigLeaves keeps.
  struct Node {
    glm::vec3 min;
    glm::vec3 max;
    std::uint32_t packed;
    std::uint32_t index() const { return packed >> kCountBits; }
    std::uint32_t count() const { return packed & kCountMask; }
  };
  static constexpr std::uint32_t kCountBits = 4;
  static constexpr std::uint32_t kCountMask = (1u << kCountBits) - 1;
  static constexpr std::uint32_t kBigLeaf = kCountMask;
  // Slots and node indices fit in the word above the count.
  static constexpr std::size_t kMaxTriangles = std::size_t{1} << (31 - kCountBits);
  struct BigLeaf {
    std::uint32_t node;
    std::uint32_t count;
  };
  struct Builder;
  struct Copy {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
  };
  void Build();
  // How many triangles the leaf at NODE holds (its count is kBigLeaf).
  std::uint32_t BigLeafCount(std::uint32_t node) const;
  // The walk, over the leaf slots' triangle indices of either width.
  template <class Slot>
  bool Walk(std::span<const Slot> triangles, const glm::vec3& origin, const glm::vec3& direction,
            float maxDistance, TriangleRayHit& hit, bool cullBackFaces) const;
  template <class Slot>
  bool WalkAny(std::span<const Slot> triangles, const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance, bool cullBackFaces) const;
  // Corner C of triangle T of the mesh.
  const glm::vec3& Corner(std::size_t t, std::size_t c) const {
    return _positions[_indices[3 * t + c]];
  }

  // The corners: spans into the mesh or the copy that _geometry keeps alive. A query takes the
  // edges from them, the same floats a tree holding each triangle's corner and edges had, at a
  // tenth of the memory.
  std::shared_ptr<const void> _geometry;
  std::span<const glm::vec3> _positions;
  std::span<const std::uint32_t> _indices;
  std::vector<Node> _nodes;
  std::vector<BigLeaf> _bigLeaves;  // by node index
  // The mesh triangle of each leaf slot, in leaf order: in 16 bits when the mesh has few enough
  // triangles (the character's meshes do), else in 32.
  std::vector<std::uint16_t> _narrowTriangles;
  std::vector<std::uint32_t> _triangles;
  int _depth = 0;
};

}  // namespace gs
