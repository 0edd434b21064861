// Builds meshes from parametric grids: (cols + 1) x (rows + 1) vertices from a function of the
// grid coordinates, two triangles per cell, and normals from the grid's own tangents, turned to
// agree with an outward hint. Characters, hair, table pieces and markers are made this way.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace content {

struct GridVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
};

// Appends a grid to MESH. AT(a, b) gives the vertex at a = i / cols, b = j / rows (both 0..1).
// OUTWARD(position, a, b) gives a direction the normal should roughly agree with. Returns the
// index of the grid's first vertex.
using OutwardHint = std::function<glm::vec3(const glm::vec3& position, float a, float b)>;
std::uint32_t AppendGrid(gs::Mesh& mesh, int cols, int rows,
                         const std::function<GridVertex(float a, float b)>& at,
                         const OutwardHint& outward);

// Normals of the vertices [first, first + (cols + 1) * (rows + 1)) of a grid already in MESH,
// recomputed from its current positions (after deforming it).
void GridNormals(gs::Mesh& mesh, std::uint32_t first, int cols, int rows,
                 const OutwardHint& outward);

}  // namespace content
