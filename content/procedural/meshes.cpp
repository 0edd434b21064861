// Procedural mesh generators.
#include "content/procedural/meshes.h"

#include <cmath>
#include <numbers>

namespace content {
using gs::Mesh;
using gs::MeshPtr;

// Builds a grid of (rings + 1) * (segments + 1) vertices and joins neighbouring rows with
// triangles. The last column repeats the first column's positions with u = 1 instead of 0, so the
// texture does not run backwards across the seam. Both counts are divisors and must be at least 1;
// with a single ring both pole tests below drop their triangles and nothing is indexed.
MeshPtr MakeUvSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "UvSphere";
  const float pi = std::numbers::pi_v<float>;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * pi;  // 0 at the bottom pole
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      // A unit vector, so it serves as the normal and, scaled, as the position. u = 0 faces -Z and
      // u = 0.25 faces +X.
      float theta = u * 2.0f * pi;
      glm::vec3 n(std::sin(phi) * std::sin(theta), -std::cos(phi),
                  std::sin(phi) * -std::cos(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(u, v);
    }
  }
  auto idx = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = idx(r, s), b = idx(r, s + 1), c = idx(r + 1, s), d = idx(r + 1, s + 1);
      // At either pole a whole row of vertices shares one point, so one triangle of each cell
      // there has no area and is left out. 4 segments and 3 rings give 4 + 8 + 4 = 16 triangles.
      if (r != 0) m->indices.insert(m->indices.end(), {a, c, b});
      if (r != rings - 1) m->indices.insert(m->indices.end(), {b, c, d});
    }
  return m;
}

// Cells share their corner vertices. The divisions are divisors as well as counts, so each must be
// at least 1. A width of 4 in 2 divisions puts the columns at x = -2, 0 and 2.
MeshPtr MakeQuad(float width, float height, int divisionsX, int divisionsY) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  for (int y = 0; y <= divisionsY; ++y)
    for (int x = 0; x <= divisionsX; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(divisionsX);
      float v = static_cast<float>(y) / static_cast<float>(divisionsY);
      m->positions.emplace_back((u - 0.5f) * width, (v - 0.5f) * height, 0.0f);
      m->normals.emplace_back(0.0f, 0.0f, -1.0f);
      m->uvs.emplace_back(u, v);
    }
  // A row holds one vertex more than it has cells: with divisionsX = 2 the stride is 3, and (1, 1)
  // is vertex 4.
  auto idx = [&](int x, int y) { return static_cast<std::uint32_t>(y * (divisionsX + 1) + x); };
  for (int y = 0; y < divisionsY; ++y)
    for (int x = 0; x < divisionsX; ++x)
      m->indices.insert(m->indices.end(), {idx(x, y), idx(x, y + 1), idx(x + 1, y), idx(x + 1, y),
                                           idx(x, y + 1), idx(x + 1, y + 1)});
  return m;
}

MeshPtr MakeGround(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "Ground";
  m->positions = {{-width / 2, 0, -depth / 2},
                  {width / 2, 0, -depth / 2},
                  {-width / 2, 0, depth / 2},
                  {width / 2, 0, depth / 2}};
  m->normals.assign(4, glm::vec3(0, 1, 0));
  m->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // The corners are ordered so that the cross product of a triangle's first two edges points along
  // its normal, +Y here; the other generators keep the same winding.
  m->indices = {0, 2, 1, 1, 2, 3};
  return m;
}

// Each face gets its own four vertices, 24 in all, because a corner shared between faces could not
// carry three different normals.
MeshPtr MakeBox(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const auto& n : normals) {
    // The helper axis must not be parallel to the normal, or the cross product would be zero and
    // the face would collapse to a line. On the four side faces this axis is +Y, so u runs up the
    // box there.
    glm::vec3 a = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 b = glm::cross(n, a);
    auto base = static_cast<std::uint32_t>(m->positions.size());
    for (int i = 0; i < 4; ++i) {
      float sa = (i & 1) ? 1.0f : -1.0f, sb = (i & 2) ? 1.0f : -1.0f;
      // Picks a corner of the cube from -1 to 1, then scales it per axis. For size (2, 4, 6), h is
      // (1, 2, 3) and the +X face starts at (1, -2, -3).
      m->positions.push_back((n + a * sa + b * sb) * h);
      m->normals.push_back(n);
      m->uvs.emplace_back((sa + 1) * 0.5f, (sb + 1) * 0.5f);
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  return m;
}

// The side and the caps have separate rim vertices, since their normals differ at the same
// positions. The segment count is a divisor and must not be zero.
MeshPtr MakeCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  const float pi = std::numbers::pi_v<float>;
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / static_cast<float>(segments);
    float a = u * 2 * pi;
    glm::vec3 n(std::cos(a), 0, std::sin(a));
    for (int k = 0; k < 2; ++k) {
      m->positions.push_back(n * radius + glm::vec3(0, (k - 0.5f) * height, 0));
      m->normals.push_back(n);
      m->uvs.emplace_back(u, static_cast<float>(k));
    }
  }
  for (int s = 0; s < segments; ++s) {
    // Vertices were pushed in bottom and top pairs, so b and b + 1 are this column and b + 2 and b
    // + 3 the next.
    auto b = static_cast<std::uint32_t>(s * 2);
    m->indices.insert(m->indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
  }
  for (int k = 0; k < 2; ++k) {  // caps
    // Taken before the centre is pushed, so it is the centre's own index, with the rim following
    // from center + 1. With 8 segments the side uses 0 to 17, the bottom centre is 18 and the top
    // centre 28.
    auto center = static_cast<std::uint32_t>(m->positions.size());
    float y = (k - 0.5f) * height;
    glm::vec3 n(0, k ? 1.0f : -1.0f, 0);
    m->positions.emplace_back(0, y, 0);
    m->normals.push_back(n);
    m->uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * pi;
      m->positions.emplace_back(std::cos(a) * radius, y, std::sin(a) * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (int s = 0; s < segments; ++s) {
      auto a = center + 1 + static_cast<std::uint32_t>(s);
      // Seen from outside, the rim runs the opposite way round on the two caps, so the top one
      // swaps its last two indices to keep facing outward.
      if (k)
        m->indices.insert(m->indices.end(), {center, a + 1, a});
      else
        m->indices.insert(m->indices.end(), {center, a, a + 1});
    }
  }
  return m;
}

}  // namespace content
