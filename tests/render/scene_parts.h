// Tiny meshes and materials for the render tests.
#pragma once

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace gs::rendertest {

// A SIZE x SIZE square in the XY plane facing the camera (-Z), UVs 0..1 left-bottom to right-top.
inline MeshPtr MakeQuad(float size = 2.0f) {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  float h = size / 2;
  // Corner order is left-bottom, right-bottom, left-top, right-top, and the normals, UVs and
  // indices below rely on it.
  m->positions = {{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}};
  m->normals.assign(4, {0, 0, -1});
  m->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // Both triangles wind so that the cross product of their first two edges points to -Z, like the
  // normals; a new order must keep that.
  m->indices = {0, 2, 1, 1, 2, 3};
  return m;
}

// Rings climb from the bottom pole (v = 0) to the top one (v = 1). Both counts are divisors, so
// they must be at least 1.
inline MeshPtr MakeSphere(float radius, int rings = 24, int segments = 32) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * 3.14159265f;
    // The last column repeats the first one's positions with u = 1, so the texture does not run
    // backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 6.2831853f;
      glm::vec3 n(std::sin(phi) * std::sin(theta), -std::cos(phi),
                  -std::sin(phi) * std::cos(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  // A row holds segments + 1 vertices, 33 by default, so index(1, 0) is 33.
  auto index = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      m->indices.insert(m->indices.end(), {index(r, s), index(r + 1, s), index(r, s + 1)});
      m->indices.insert(m->indices.end(), {index(r, s + 1), index(r + 1, s), index(r + 1, s + 1)});
    }
  return m;
}

inline MaterialPtr Unlit(glm::vec4 color, TexturePtr texture = nullptr) {
  auto m = MakeMaterial("unlit", color, std::move(texture));
  m->look = MaterialLook::Unlit;
  return m;
}

// R can be another renderer type, provided it has a mesh field and SetMaterial.
template <class R = MeshRenderer>
R& AddMesh(Engine& engine, const char* name, MeshPtr mesh, MaterialPtr material,
           glm::vec3 position = glm::vec3(0.0f)) {
  Object& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  R& r = o.AddComponent<R>();
  r.mesh = std::move(mesh);
  r.SetMaterial(std::move(material));
  return r;
}

}  // namespace gs::rendertest
