// Parametric grid meshes.
#include "content/procedural/grid_mesh.h"

#include <algorithm>

namespace content {

// Appends a grid's vertices row by row, then its triangles, and leaves the normals to GridNormals,
// which needs every position in place. Both functions rely on vertex (i, j) lying at first + j *
// (cols + 1) + i, so a grid may be deformed but not reordered before its normals are recomputed.
// Both counts must be at least 1, since they are divided by.
std::uint32_t AppendGrid(gs::Mesh& mesh, int cols, int rows,
                         const std::function<GridVertex(float a, float b)>& at,
                         const OutwardHint& outward) {
  auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      GridVertex v = at(static_cast<float>(i) / static_cast<float>(cols),
                        static_cast<float>(j) / static_cast<float>(rows));
      mesh.positions.push_back(v.position);
      mesh.uvs.push_back(v.uv);
      // A placeholder that keeps the normals as long as the positions; GridNormals overwrites it
      // by index.
      mesh.normals.emplace_back(0, 1, 0);
    }
  auto idx = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (cols + 1) + i); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      std::uint32_t a = idx(i, j), b = idx(i + 1, j), c = idx(i, j + 1), d = idx(i + 1, j + 1);
      // Both triangles share the diagonal b to c and wind the same way.
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  GridNormals(mesh, first, cols, rows, outward);
  return first;
}

void GridNormals(gs::Mesh& mesh, std::uint32_t first, int cols, int rows,
                 const OutwardHint& outward) {
  auto at = [&](int i, int j) -> const glm::vec3& {
    return mesh.positions[first + static_cast<std::uint32_t>(j * (cols + 1) + i)];
  };
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      // Central differences inside, one-sided at the edges; skip collapsed neighbours (poles).
      glm::vec3 du(0.0f), dv(0.0f);
      // The reach widens up to three steps while the neighbours coincide. Along a pole's row all
      // points are one, so du stays zero.
      for (int k = 1; k <= 3 && glm::dot(du, du) < 1e-14f; ++k)
        du = at(std::min(cols, i + k), j) - at(std::max(0, i - k), j);
      for (int k = 1; k <= 3 && glm::dot(dv, dv) < 1e-14f; ++k)
        dv = at(i, std::min(rows, j + k)) - at(i, std::max(0, j - k));
      glm::vec3 p = at(i, j);
      glm::vec3 n = glm::cross(du, dv);
      float len = glm::length(n);
      glm::vec3 hint = outward(p, static_cast<float>(i) / static_cast<float>(cols),
                               static_cast<float>(j) / static_cast<float>(rows));
      // Without a usable cross product the hint itself becomes the normal, or straight up if the
      // hint is zero too.
      if (len < 1e-12f) {
        n = glm::length(hint) > 0 ? glm::normalize(hint) : glm::vec3(0, 1, 0);
      } else {
        n /= len;
        // The sign of the cross product depends on which way the grid runs, so the hint picks the
        // side. Only the normal is flipped, not the triangles' winding.
        if (glm::dot(n, hint) < 0) n = -n;
      }
      mesh.normals[first + static_cast<std::uint32_t>(j * (cols + 1) + i)] = n;
    }
}

}  // namespace content
