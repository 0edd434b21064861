// Meshes: vertex positions, normals, UVs, triangle indices and optional blend shapes.
// A mesh is shared data (std::shared_ptr<Mesh>); renderers, colliders and paintable textures
// refer to the same mesh. `version` grows whenever the geometry changes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace gs {

struct BlendShape {
  std::string name;
  // Added at weight 100: one per vertex from vertex 0, or with runs one per vertex of the runs.
  std::vector<glm::vec3> deltaPositions;
  std::vector<glm::vec3> deltaNormals;  // optional (empty or laid out as deltaPositions)
  // The vertices the deltas move, in order: each run takes the next `count` deltas. A shape that
  // moves a few vertices keeps only theirs; empty = every vertex from 0 on, one delta each.
  struct Run {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Run> runs{};

  // How far the shape moves VERTEX at weight 100 (0 for a vertex it leaves alone).
  glm::vec3 DeltaPosition(std::size_t vertex) const;
  // Calls f(vertex, delta index) for every vertex the shape holds a delta for, in order; the index
  // may be past the end of one of the two delta arrays (the longer one sets the count).
  template <class F>
  void ForEachDelta(F&& f) const {
    const std::size_t deltas = std::max(deltaPositions.size(), deltaNormals.size());
    if (runs.empty()) {
      for (std::size_t d = 0; d < deltas; ++d) f(d, d);
      return;
    }
    std::size_t d = 0;
    for (const Run& run : runs)
      for (std::uint32_t k = 0; k < run.count && d < deltas; ++k, ++d)
        f(static_cast<std::size_t>(run.first) + k, d);
  }
  // Keeps only the vertices whose delta (position or normal) is not zero, in runs: the same
  // deformation from a fraction of the memory when most of the mesh stays put.
  void KeepMovedVertices();
};

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;       // optional per-vertex colour (empty = white)
  std::vector<std::uint32_t> indices;  // triangles; with several sub-meshes see subMeshes
  // Sub-mesh i uses indices [subMeshes[i].first, first + count); empty = one sub-mesh of all.
  struct SubMesh {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<SubMesh> subMeshes;
  std::vector<BlendShape> blendShapes;
  std::uint64_t version = 1;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes.at(static_cast<std::size_t>(i));
  }
  // Fills normals from the triangles (smooth, area weighted).
  void RecalculateNormals();
  // The smallest and largest position on each axis (both 0 for a mesh without vertices).
  void Bounds(glm::vec3& lo, glm::vec3& hi) const;
  void Touch() { ++version; }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace gs
