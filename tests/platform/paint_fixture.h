// Shared set-up for the paint tests: a scene with paintable objects and a painter, and helpers
// that compare textures before and after painting.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "paint_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/paint.h"
#include "platform/render/renderers.h"

namespace gs::paint_test {

constexpr Rgba8 kWhite{255, 255, 255, 255};

struct Surface {
  Object* object = nullptr;
  MeshRenderer* renderer = nullptr;
  PaintableTexture* paintable = nullptr;
  TexturePtr original;  // the texture the material started with

  Texture& texture() const { return *paintable->texture(); }
};

// Creates (in the scene being built) an object with a mesh renderer showing MESH with a SIZE x
// SIZE texture filled with FILL, and a paintable texture of GROUP on it.
inline Surface AddSurface(Engine& engine, const std::string& name, MeshPtr mesh, int size,
                          int group = 0, Rgba8 fill = kWhite) {
  Surface s;
  s.object = &engine.CreateObject(name);
  s.renderer = &s.object->AddComponent<MeshRenderer>();
  s.renderer->mesh = std::move(mesh);
  s.original = std::make_shared<Texture>(name + " skin", size, size, fill);
  s.renderer->materials = {MakeMaterial(name + " material", glm::vec4(1.0f), s.original)};
  s.paintable = &s.object->AddComponent<PaintableTexture>();
  s.paintable->group = group;
  return s;
}

inline SpherePainter& AddPainter(Engine& engine, float radius, glm::vec4 color = {0, 0, 0, 1}) {
  auto& p = engine.CreateObject("painter").AddComponent<SpherePainter>();
  p.radius = radius;
  p.opacity = 1.0f;
  p.hardness = 1.0f;
  p.color = color;
  return p;
}

// Texels whose colour differs from BEFORE.
inline std::vector<bool> ChangedMask(const Texture& now, const std::vector<Rgba8>& before) {
  std::vector<bool> changed(before.size());
  for (std::size_t i = 0; i < before.size(); ++i) changed[i] = !(now.pixels()[i] == before[i]);
  return changed;
}

inline int CountTrue(const std::vector<bool>& v) {
  int n = 0;
  for (bool b : v) n += b;
  return n;
}

// The UV centre of texel (x, y) of a SIZE x SIZE texture.
inline glm::vec2 TexelUv(int x, int y, int size) {
  return {(static_cast<float>(x) + 0.5f) / static_cast<float>(size),
          (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
}

}  // namespace gs::paint_test
