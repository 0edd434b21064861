// Materials: a name, a colour, a main texture and its offset. A material is shared
// (std::shared_ptr<Material>): changing an asset's offset changes every renderer that uses it;
// a renderer's material list can swap whole slots.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace gs {

enum class MaterialLook { Lit, Unlit };

struct Material {
  std::string name;
  glm::vec4 color{1.0f};
  TexturePtr mainTexture;  // may be null: colour only
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  MaterialLook look = MaterialLook::Lit;
  bool transparent = false;
  float rimLight = 0.25f;  // soft edge light that suits the toon look
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, glm::vec4 color = glm::vec4(1.0f),
                                TexturePtr texture = nullptr) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->mainTexture = std::move(texture);
  return m;
}

}  // namespace gs
