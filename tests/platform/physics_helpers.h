// Shared helpers for the physics tests: an engine with an open empty scene, and small meshes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh.h"

namespace gs::testing {

// An engine whose active scene is open, so objects made in a test are live at once.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneNow(engine, [] {});
  }
  Object& Make(std::string name, const glm::vec3& position = glm::vec3(0.0f)) {
    Object& o = engine.CreateObject(std::move(name));
    o.transform().SetLocalPosition(position);
    return o;
  }
  Engine engine;
};

// The square [-1, 1] x [-1, 1] in the plane z = 0 with UV (x + 1) / 2, (y + 1) / 2. Triangle 0 is
// corners 0 1 2 (below the diagonal y = x), triangle 1 is 0 2 3; both wind towards +Z.
inline MeshPtr QuadMesh() {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  m->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  m->RecalculateNormals();
  return m;
}

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace gs::testing
