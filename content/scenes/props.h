// Small builders for the set pieces of a level scene: lit and unlit materials, and a prop (a named
// child object with a mesh, a material and a local pose).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace gs {
class Engine;
class Object;
}  // namespace gs

namespace content {

// A lit material with a rim light of RIM.
gs::MaterialPtr Lit(const std::string& name, glm::vec4 color, gs::TexturePtr texture = nullptr,
                    float rim = 0.25f);
// An unlit material, blended when TRANSPARENT.
gs::MaterialPtr Unlit(const std::string& name, glm::vec4 color, gs::TexturePtr texture = nullptr,
                      bool transparent = false);

// A child of PARENT (or a root object) called NAME that draws MESH with MATERIAL at the given
// local position, Euler angles (degrees) and scale.
gs::Object& Prop(gs::Engine& e, const std::string& name, gs::Object* parent, gs::MeshPtr mesh,
                 gs::MaterialPtr material, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                 glm::vec3 scale = glm::vec3(1.0f));

}  // namespace content
