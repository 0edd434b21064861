// UV seams: paint across the edge between two UV islands must leave no unpainted texel where
// the renderer's filtered lookup reads, on either side of the seam.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "paint_fixture.h"

namespace gs {
namespace {
using namespace paint_test;
using testing::LoadSceneNow;

// A sphere cut into two UV islands along the meridians of longitude 0 and pi: the half with
// longitude 0..pi lies in u 0.05..0.45, the other half in u 0.55..0.95 (v 0.05..0.95).
MeshPtr MakeTwoIslandSphere(float radius, int halfSegments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "two-island sphere";
  const float pi = std::numbers::pi_v<float>;
  for (int half = 0; half < 2; ++half) {
    auto base = static_cast<std::uint32_t>(m->positions.size());
    for (int i = 0; i <= rings; ++i)
      for (int j = 0; j <= halfSegments; ++j) {
        float s = static_cast<float>(j) / static_cast<float>(halfSegments);
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float lon = pi * (static_cast<float>(half) + s);
        float lat = pi * t - pi / 2;
        glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        m->positions.push_back(n * radius);
        m->normals.push_back(n);
        m->uvs.push_back({0.05f + 0.5f * static_cast<float>(half) + 0.4f * s, 0.05f + 0.9f * t});
      }
    auto at = [&](int i, int j) {
      return base + static_cast<std::uint32_t>(i * (halfSegments + 1) + j);
    };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < halfSegments; ++j) {
        std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
        m->indices.insert(m->indices.end(), {a, d, b, a, c, d});
      }
  }
  return m;
}

// Surface points within REACH of CENTRE whose bilinear lookup touches an unpainted texel.
int Cracks(const Mesh& mesh, const Texture& texture, const std::vector<Rgba8>& before,
           glm::vec3 centre, float reach) {
  int cracks = 0;
  const int w = texture.width(), h = texture.height();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    auto ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    for (int s = 0; s <= 10; ++s)
      for (int t = 0; s + t <= 10; ++t) {
        float bs = s / 10.0f, bt = t / 10.0f, ba = 1 - bs - bt;
        glm::vec3 p = mesh.positions[ia] * ba + mesh.positions[ib] * bs + mesh.positions[ic] * bt;
        if (glm::length(p - centre) > reach) continue;
        glm::vec2 uv = mesh.uvs[ia] * ba + mesh.uvs[ib] * bs + mesh.uvs[ic] * bt;
        float fx = uv.x * w - 0.5f, fy = uv.y * h - 0.5f;
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        bool crack = false;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            int x = std::clamp(x0 + dx, 0, w - 1), y = std::clamp(y0 + dy, 0, h - 1);
            std::size_t k = static_cast<std::size_t>(y * w + x);
            crack = crack || texture.pixels()[k] == before[k];
          }
        cracks += crack;
      }
  }
  return cracks;
}

TEST(PaintSeamTest, PaintAcrossASeamLeavesNoCrackForTheFilteredLookup) {
  struct Case {
    int padding;
    bool cracked;
  };
  // Padded islands show no crack; without padding the island edges would.
  for (Case c : {Case{2, false}, Case{1, false}, Case{0, true}}) {
    Engine engine;
    Surface ball;
    SpherePainter* painter = nullptr;
    LoadSceneNow(engine, [&] {
      ball = AddSurface(engine, "Ball", MakeTwoIslandSphere(0.5f, 24, 24), 128);
      ball.paintable->padding = c.padding;
      painter = &AddPainter(engine, 0.15f);
    });
    ASSERT_TRUE(ball.paintable->ready());
    auto before = ball.texture().pixels();
    // Across the seam at longitude pi, and across the one at longitude 0.
    for (glm::vec3 hit : {glm::vec3(-0.5f, 0.1f, 0), glm::vec3(0.5f, -0.1f, 0)}) {
      painter->PaintAt(hit, -hit);
      int cracks =
          Cracks(*ball.renderer->mesh, ball.texture(), before, hit, 0.8f * painter->radius);
      EXPECT_EQ(cracks > 0, c.cracked) << "padding " << c.padding << ": " << cracks << " cracks";
    }
  }
}

}  // namespace
}  // namespace gs
