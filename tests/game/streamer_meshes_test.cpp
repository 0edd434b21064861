// The streamer's meshes hold together: every number finite, the lashes ride on the lids (up while
// open, swept down once shut, the idle blink the same as the show's), the hands rest on the table
// with every finger touching it and none sunk in, and the layered hair stays outside the head and
// takes its colour from the hair chart everywhere (or the spray dye would miss the locks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/character/body_shape.h"
#include "content/character/character_meshes.h"
#include "content/character/head_shape.h"
#include "content/scenes/spray_holder.h"
#include "platform/physics/triangle_bvh.h"

namespace {

namespace ch = content::character;

// The lash vertices of the face mesh: all their UVs point at the one dark block of the chart.
std::vector<std::size_t> LashVertices(const gs::Mesh& face) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < face.uvs.size(); ++i)
    if (face.uvs[i] == glm::vec2(0.5f, 0.945f)) out.push_back(i);
  return out;
}

float MeanRise(const gs::Mesh& face, const std::vector<std::size_t>& vertices, int shape) {
  double sum = 0;
  for (std::size_t v : vertices)
    sum += face.blendShapes[static_cast<std::size_t>(shape)].DeltaPosition(v).y;
  return static_cast<float>(sum / static_cast<double>(vertices.size()));
}

TEST(StreamerMeshes, EveryNumberIsFinite) {
  // A NaN in a position or UV (a power of a tiny negative sine, say) makes the paint service
  // refuse the whole surface, so the level cannot start.
  auto finite = [](glm::vec3 v) { return std::isfinite(v.x + v.y + v.z); };
  for (const gs::MeshPtr* mesh :
       {&ch::FaceMesh(), &ch::EyesMesh(), &ch::HairMesh(), &ch::BodyMesh()}) {
    const gs::Mesh& m = **mesh;
    SCOPED_TRACE(m.name);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      ASSERT_TRUE(finite(m.positions[i])) << "position " << i;
      ASSERT_TRUE(finite(m.normals[i])) << "normal " << i;
      ASSERT_TRUE(std::isfinite(m.uvs[i].x + m.uvs[i].y)) << "uv " << i;
    }
    for (const gs::BlendShape& shape : m.blendShapes)
      for (const glm::vec3& d : shape.deltaPositions) ASSERT_TRUE(finite(d)) << shape.name;
  }
}

TEST(StreamerFace, LashesFollowTheLidsOfEveryExpression) {
  const gs::Mesh& face = *ch::FaceMesh();
  ASSERT_GT(face.blendShapes.size(), static_cast<std::size_t>(ch::kShapeIdleBlink));
  const auto lashes = LashVertices(face);
  ASSERT_FALSE(lashes.empty());
  struct Case {
    int shape;
    float lowest, highest;  // mean rise of the lashes, in eye heights
  };
  const float h = 2.0f * ch::kEyeHalfHeight;
  for (Case c : {Case{ch::kShapeEyesShut, -3.0f, -0.8f}, Case{ch::kShapeIdleBlink, -3.0f, -0.8f},
                 Case{ch::kShapeSad, -0.6f, -0.05f}, Case{ch::kShapeSmile, -0.6f, -0.05f},
                 Case{ch::kShapeSurprise, 0.02f, 0.4f}}) {
    float rise = MeanRise(face, lashes, c.shape) / h;
    EXPECT_GT(rise, c.lowest) << face.blendShapes[static_cast<std::size_t>(c.shape)].name;
    EXPECT_LT(rise, c.highest) << face.blendShapes[static_cast<std::size_t>(c.shape)].name;
  }
  // The idle blink shuts the eyes exactly as the show's blink does, and moves nothing else.
  const gs::BlendShape& idle = face.blendShapes[ch::kShapeIdleBlink];
  const gs::BlendShape& shut = face.blendShapes[ch::kShapeEyesShut];
  EXPECT_EQ(idle.deltaPositions, shut.deltaPositions);
  ASSERT_EQ(idle.runs.size(), shut.runs.size());
  for (std::size_t r = 0; r < idle.runs.size(); ++r) {
    EXPECT_EQ(idle.runs[r].first, shut.runs[r].first);
    EXPECT_EQ(idle.runs[r].count, shut.runs[r].count);
  }
}

TEST(StreamerFace, KeepsOnlyTheVerticesEachExpressionMoves) {
  const gs::Mesh& face = *ch::FaceMesh();
  ASSERT_FALSE(face.blendShapes.empty());
  for (const gs::BlendShape& shape : face.blendShapes) {
    SCOPED_TRACE(shape.name);
    ASSERT_FALSE(shape.runs.empty());
    std::size_t held = 0, end = 0;
    for (const gs::BlendShape::Run& run : shape.runs) {
      EXPECT_GT(run.count, 0u);
      EXPECT_GE(run.first, end);  // in order, apart
      end = static_cast<std::size_t>(run.first) + run.count;
      held += run.count;
    }
    EXPECT_LE(end, face.vertexCount());
    EXPECT_EQ(held, shape.deltaPositions.size());
    EXPECT_LT(held, face.vertexCount() / 2);
    for (const glm::vec3& d : shape.deltaPositions) EXPECT_NE(d, glm::vec3(0.0f));
  }
}

TEST(StreamerFace, TheRestingFaceSmilesAndMarkersLieOnIt) {
  // The mouth's corners sit above its middle, and a marker placed on the face at a corner lies
  // on the mesh there (the rest smile is in both).
  const gs::Mesh& face = *ch::FaceMesh();
  for (float sx : {-1.0f, 1.0f}) {
    glm::vec2 corner(sx * ch::kMouthHalfWidth, ch::kMouthY);
    glm::vec3 onFace = ch::FaceSurfacePoint(corner, 0.0f);
    EXPECT_GT(onFace.y, ch::kMouthY + 0.002f);
    float nearest = 1e9f;
    for (const glm::vec3& p : face.positions) nearest = std::min(nearest, glm::distance(p, onFace));
    EXPECT_LT(nearest, 0.0025f);
  }
}

TEST(StreamerBody, EveryFingerRestsOnTheTable) {
  for (int side = 0; side < 2; ++side)
    for (int finger = 0; finger < ch::kFingerCount; ++finger) {
      float lowest = 1e9f, tipLowest = 1e9f;
      for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
          float b = static_cast<float>(i) / 16, c = static_cast<float>(j) / 16;
          float y = ch::FingerPoint(side, finger, b, c).y;
          lowest = std::min(lowest, y);
          if (c > 0.8f) tipLowest = std::min(tipLowest, y);
        }
      SCOPED_TRACE(testing::Message() << "side " << side << " finger " << finger);
      EXPECT_GT(lowest, ch::kTableTopY - 0.0005f) << "sunk into the table";
      EXPECT_LT(tipLowest, ch::kTableTopY + 0.0015f) << "the tip floats above the table";
    }
}

TEST(StreamerBody, TheHandsAreMirrorImages) {
  for (int finger = 0; finger < ch::kFingerCount; ++finger) {
    glm::vec3 l = ch::FingerPoint(0, finger, 0.3f, 0.9f),
              r = ch::FingerPoint(1, finger, 0.3f, 0.9f);
    EXPECT_FLOAT_EQ(l.x, -r.x);
    EXPECT_FLOAT_EQ(l.y, r.y);
  }
}

TEST(StreamerHair, TheReachableHairCastsAsTheHairItCameFrom) {
  // The reachable hair keeps only the corners its triangles use, renumbered. Against a mesh of
  // the same triangles that indexes the whole hair, every ray finds the same triangle at the
  // same distance and the same UV.
  const gs::Mesh& hair = *ch::HairMesh();
  const gs::MeshPtr reachable = content::ReachableHairMesh();
  ASSERT_TRUE(reachable);
  ASSERT_EQ(reachable->uvs.size(), reachable->positions.size());
  EXPECT_LT(reachable->vertexCount(), hair.vertexCount());
  auto whole = std::make_shared<gs::Mesh>();
  whole->positions = hair.positions;
  whole->uvs = hair.uvs;
  std::vector<bool> used(reachable->vertexCount(), false);
  std::size_t from = 0;  // the reachable triangles come in the hair's order
  for (std::size_t r = 0; r + 2 < reachable->indices.size(); r += 3) {
    auto same = [&](std::size_t h) {
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint32_t a = reachable->indices[r + c], b = hair.indices[h + c];
        if (reachable->positions[a] != hair.positions[b] || reachable->uvs[a] != hair.uvs[b])
          return false;
      }
      return true;
    };
    while (from + 2 < hair.indices.size() && !same(from)) from += 3;
    ASSERT_LT(from + 2, hair.indices.size()) << "triangle " << r / 3 << " is not the hair's";
    whole->indices.insert(whole->indices.end(), hair.indices.begin() + static_cast<long>(from),
                          hair.indices.begin() + static_cast<long>(from + 3));
    for (std::size_t c = 0; c < 3; ++c) used[reachable->indices[r + c]] = true;
    from += 3;
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "corners no triangle uses";

  const gs::TriangleBvh kept(reachable), all(whole);
  glm::vec3 lo, hi;
  hair.Bounds(lo, hi);
  int hits = 0;
  for (glm::vec3 eye : {glm::vec3(0.0f, 0.06f, -0.8f), glm::vec3(-0.3f, 0.2f, -0.5f)})
    for (int i = 0; i <= 24; ++i)
      for (int j = 0; j <= 24; ++j) {
        const glm::vec3 target(lo.x + (hi.x - lo.x) * static_cast<float>(i) / 24.0f,
                               lo.y + (hi.y - lo.y) * static_cast<float>(j) / 24.0f,
                               0.5f * (lo.z + hi.z));
        gs::TriangleRayHit a, b;
        const bool hitA = kept.Intersect(eye, target - eye, 4.0f, a);
        ASSERT_EQ(hitA, all.Intersect(eye, target - eye, 4.0f, b)) << i << "," << j;
        if (!hitA) continue;
        ++hits;
        EXPECT_EQ(a.triangle, b.triangle);
        EXPECT_EQ(a.distance, b.distance);
        EXPECT_EQ(a.u, b.u);
        EXPECT_EQ(a.v, b.v);
        EXPECT_EQ(a.normal, b.normal);
      }
  EXPECT_GT(hits, 100);
}

TEST(StreamerMeshes, TreesAreBuiltNodeForNode) {
  // The trees of the shipped meshes, pinned: a faster build must make these very trees (every
  // box, leaf and slot), or every ray cast against the character could land elsewhere.
  struct Case {
    const char* name;
    gs::MeshPtr mesh;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"face", ch::FaceMesh(), 961111647949142510u},
      {"eyes", ch::EyesMesh(), 12830128595300760495u},
      {"hair", ch::HairMesh(), 7837719544357110903u},
      {"body", ch::BodyMesh(), 14606007630388845208u},
      {"reachable hair", content::ReachableHairMesh(), 7430337809826657660u},
  };
  for (const Case& c : cases) {
    const gs::TriangleBvh tree(*c.mesh);
    EXPECT_EQ(tree.Digest(), c.digest) << c.name << ": " << tree.nodeCount() << " nodes";
  }
}

TEST(StreamerHair, OcclusionAnswersAsTheNearestHitOnTheShippedTrees) {
  // The hair's visibility passes ask only whether something is in the way, from the hair
  // towards the hair camera's stands, against the hair and the face. On those very trees and
  // rays the early-out query must agree with the nearest hit on every ray, and the reachable
  // hair must keep exactly the triangles a nearest-hit pass keeps.
  const gs::MeshPtr& hair = ch::HairMesh();
  const gs::TriangleBvh hairTree(*hair), faceTree(*ch::FaceMesh());
  const glm::vec3 eyes[] = {{-0.09f, 0.06f, -0.8f}, {0.0f, 0.06f, -0.8f}, {0.09f, 0.06f, -0.8f}};
  std::vector<std::uint32_t> kept;
  int blocked = 0, clear = 0;
  for (std::size_t i = 0; i + 2 < hair->indices.size(); i += 3) {
    const std::uint32_t a = hair->indices[i], b = hair->indices[i + 1], c = hair->indices[i + 2];
    const glm::vec3 pa = hair->positions[a], pb = hair->positions[b], pc = hair->positions[c];
    const glm::vec3 centre = (pa + pb + pc) / 3.0f;
    const glm::vec3 lifted = centre + glm::normalize(glm::cross(pb - pa, pc - pa)) * 0.003f;
    bool seen = false;
    for (const glm::vec3& eye : eyes) {
      const float distance = glm::length(eye - centre);
      const glm::vec3 toEye = (eye - centre) / distance;
      gs::TriangleRayHit hit;
      const bool faceHit = faceTree.Intersect(centre, toEye, distance, hit);
      ASSERT_EQ(faceTree.Occluded(centre, toEye, distance), faceHit) << "triangle " << i / 3;
      seen = seen || !faceHit;
      for (const gs::TriangleBvh* tree : {&hairTree, &faceTree}) {
        const bool any = tree->Intersect(lifted, toEye, distance, hit);
        ASSERT_EQ(tree->Occluded(lifted, toEye, distance), any) << "triangle " << i / 3;
        ++(any ? blocked : clear);
      }
    }
    if (seen) kept.insert(kept.end(), {a, b, c});
  }
  EXPECT_GT(blocked, 1000);
  EXPECT_GT(clear, 1000);

  const gs::MeshPtr reachable = content::ReachableHairMesh();
  ASSERT_EQ(reachable->indices.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k)
    ASSERT_EQ(reachable->positions[reachable->indices[k]], hair->positions[kept[k]]) << k;
}

TEST(StreamerHair, LiesOutsideTheHeadAndReadsTheHairChartEverywhere) {
  const gs::Mesh& hair = *ch::HairMesh();
  ASSERT_EQ(hair.uvs.size(), hair.positions.size());
  int inside = 0;
  for (std::size_t i = 0; i < hair.positions.size(); ++i) {
    const glm::vec2 uv = hair.uvs[i];
    ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "vertex " << i;
    const glm::vec3 p = hair.positions[i];
    // The skull's ellipsoid, a little smaller (the face's relief is not hair's business).
    glm::vec3 q =
        p / glm::vec3(ch::kHeadRx, p.y < 0 ? ch::kHeadRy * 0.87f : ch::kHeadRy, ch::kHeadRz);
    if (glm::length(q) < 0.97f) ++inside;
  }
  EXPECT_EQ(inside, 0);
}

}  // namespace
