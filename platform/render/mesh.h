// Meshes: vertex positions, normals, UVs, triangle indices and optional blend shapes.
// A mesh is shared data (std::shared_ptr<Mesh>); renderers, colliders and paintable textures
// refer to the same mesh. `version` grows whenever the geometry changes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace gs {

struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  // one per vertex, added at weight 100
  std::vector<glm::vec3> deltaNormals;    // optional (empty or one per vertex)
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
