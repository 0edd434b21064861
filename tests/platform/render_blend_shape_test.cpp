// Blend shapes that keep only the vertices they move deform a mesh exactly as the same shapes
// holding a delta for every vertex.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace gs {
namespace {

// Builds two copies of one small mesh, gives both the same blend shape, compacts the shape in one
// with KeepMovedVertices, and compares them. Strip makes the mesh, and Drawn renders it through a
// SkinnedMeshRenderer and hands back the deformed arrays. The case table runs each pair through
// the stored counts, the per-vertex lookups and then the drawn result, with the uncompacted mesh
// as the reference.
MeshPtr Strip(std::size_t vertices) {
  auto mesh = std::make_shared<Mesh>();
  for (std::size_t i = 0; i < vertices; ++i) {
    const float x = static_cast<float>(i);
    mesh->positions.push_back({x * 0.5f, x * x * 0.01f, -x});
    mesh->normals.push_back({0, 0, 1});
    mesh->uvs.push_back({x, 0});
  }
  for (std::uint32_t i = 0; i + 2 < vertices; ++i)
    mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2});
  return mesh;
}

// The positions and normals of MESH drawn with its first shape at WEIGHT.
Mesh Drawn(const MeshPtr& mesh, float weight) {
  SkinnedMeshRenderer skin;
  skin.mesh = mesh;
  skin.SetBlendShapeWeight(0, weight);
  const Mesh* drawn = skin.drawnMesh();
  // Copied into a mesh of its own, so the result does not depend on the renderer, which ends with
  // this call.
  Mesh out;
  out.positions = drawn->positions;
  out.normals = drawn->normals;
  return out;
}

TEST(BlendShapes, KeepingOnlyTheMovedVerticesDeformsExactlyAsEveryVertex) {
  const glm::vec3 o(0.0f), a(0.25f, -1.0f, 0.5f), b(0.0f, 0.0f, -3.0f);
  struct Case {
    const char* what;
    std::vector<glm::vec3> positions, normals;
    std::size_t kept;  // deltas the compact shape holds
  };
  // A vertex counts as moved if either its position or its normal delta is nonzero. In the
  // normal-only case vertex 1 has a position delta and vertex 2 a normal delta, so 2 are kept.
  const std::vector<Case> cases = {
      {"moves nothing", {o, o, o, o, o, o}, {}, 0},
      {"moves every vertex", {a, b, a, b, a, b}, {}, 6},
      {"gaps inside and at both ends", {o, a, a, o, o, b}, {}, 3},
      {"a normal alone moves a vertex", {o, a, o, o, o, o}, {o, o, b, o, o, o}, 2},
      {"fewer deltas than vertices", {a, o, b}, {}, 2},
      {"normals longer than positions", {o, a}, {o, o, o, b}, 2},
      {"negative zero is zero", {glm::vec3(-0.0f), a, o, o, o, o}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshPtr dense = Strip(6), sparse = Strip(6);
    dense->blendShapes.push_back({"shape", c.positions, c.normals});
    // Copied before compaction, so the dense shape keeps every delta.
    sparse->blendShapes.push_back(dense->blendShapes[0]);
    BlendShape& shape = sparse->blendShapes[0];
    shape.KeepMovedVertices();
    EXPECT_EQ(shape.deltaPositions.size(), c.kept);
    // Normals stay parallel to the kept positions, zeros included, but a shape without normals
    // gains none.
    EXPECT_EQ(shape.deltaNormals.size(), c.normals.empty() ? 0u : c.kept);
    // Runs past the six vertices, so lookups beyond the stored deltas must agree too.
    for (std::size_t v = 0; v < 8; ++v)
      EXPECT_EQ(shape.DeltaPosition(v), dense->blendShapes[0].DeltaPosition(v)) << "vertex " << v;
    // A second pass finds nothing more to drop.
    BlendShape again = shape;
    again.KeepMovedVertices();
    EXPECT_EQ(again.deltaPositions, shape.deltaPositions);
    EXPECT_EQ(again.runs.size(), shape.runs.size());
    for (float weight : {100.0f, 37.5f, -20.0f}) {
      const Mesh want = Drawn(dense, weight);
      const Mesh got = Drawn(sparse, weight);
      // Compared without a tolerance: both forms must give equal floats.
      EXPECT_EQ(got.positions, want.positions) << "weight " << weight;
      EXPECT_EQ(got.normals, want.normals) << "weight " << weight;
    }
  }
}

}  // namespace
}  // namespace gs
