// Meshes with known geometry for the paint tests, benchmark and demo: a unit plane whose UVs
// follow its position, and a UV sphere with a seam at u = 0 / 1, optionally bumped into a
// head-like shape.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <numbers>
#include <string>

#include "platform/render/mesh.h"

namespace gs::paint_test {

// The plane z = 0 from (-0.5, -0.5) to (0.5, 0.5), facing -z (towards a camera at negative z
// looking along +z); uv = (x + 0.5, y + 0.5).
inline MeshPtr MakePlane(glm::vec3 offset = glm::vec3(0.0f)) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  m->positions = {glm::vec3(-0.5f, -0.5f, 0) + offset, glm::vec3(-0.5f, 0.5f, 0) + offset,
                  glm::vec3(0.5f, 0.5f, 0) + offset, glm::vec3(0.5f, -0.5f, 0) + offset};
  m->normals.assign(4, glm::vec3(0, 0, -1));
  m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// A sphere of RADIUS with SEGMENTS around and RINGS from pole to pole; vertex (ring i, segment
// j) has uv (j / segments, i / rings), longitude 2 pi u, latitude pi v - pi / 2. The seam column
// (u = 0 and u = 1) is duplicated. BUMP > 0 shapes it like a head: stretched to 0.9 x 1.2 x 1.0,
// with a nose and brow bulge on the -z side.
inline glm::vec3 SpherePoint(glm::vec2 uv) {
  float lon = 2.0f * std::numbers::pi_v<float> * uv.x;
  float lat = std::numbers::pi_v<float> * uv.y - std::numbers::pi_v<float> / 2;
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

inline MeshPtr MakeSphere(float radius, int segments, int rings, float bump = 0.0f) {
  auto m = std::make_shared<Mesh>();
  m->name = bump > 0 ? "head" : "sphere";
  for (int i = 0; i <= rings; ++i)
    for (int j = 0; j <= segments; ++j) {
      glm::vec2 uv(static_cast<float>(j) / static_cast<float>(segments),
                   static_cast<float>(i) / static_cast<float>(rings));
      glm::vec3 p = SpherePoint(uv);
      if (bump > 0) {
        p *= glm::vec3(0.9f, 1.2f, 1.0f);
        // nose: a bump towards -z around the front centre; brows: a ridge above it
        float front = std::max(0.0f, -p.z);
        float nose = std::exp(-(p.x * p.x * 60.0f + (p.y + 0.05f) * (p.y + 0.05f) * 30.0f));
        float brow = std::exp(-((p.y - 0.3f) * (p.y - 0.3f) * 80.0f)) * std::exp(-p.x * p.x * 4);
        p.z -= bump * front * (0.25f * nose + 0.06f * brow);
      }
      m->positions.push_back(p * radius);
      m->uvs.push_back(uv);
    }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
  // Every quad has the same orientation in UV space: take the winding that faces outward at
  // the equator for all of them (the polar ones are slivers in 3D but still cover their UVs).
  bool flip = false;
  {
    glm::vec3 p0 = m->positions[at(rings / 2, 0)], p1 = m->positions[at(rings / 2, 1)],
              p2 = m->positions[at(rings / 2 + 1, 1)];
    flip = glm::dot(glm::cross(p1 - p0, p2 - p0), p0 + p1 + p2) < 0;
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
      for (auto tri : {glm::uvec3(a, b, d), glm::uvec3(a, d, c)}) {
        if (flip) std::swap(tri.y, tri.z);
        m->indices.insert(m->indices.end(), {tri.x, tri.y, tri.z});
      }
    }
  m->RecalculateNormals();
  // The duplicated seam and the poles get the normals of the ideal sphere, so they match.
  if (bump <= 0)
    for (std::size_t v = 0; v < m->positions.size(); ++v)
      m->normals[v] = glm::normalize(m->positions[v]);
  return m;
}

}  // namespace gs::paint_test
