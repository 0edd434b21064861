// Small builders for the set pieces of a level scene.
#include "content/scenes/props.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderers.h"

namespace content {

// Makes the materials and objects a scene's set is put together from. Lit and Unlit set only the
// fields they name and leave the rest as MakeMaterial gives them; Prop takes such a material with
// a mesh and puts both on a new object.
gs::MaterialPtr Lit(const std::string& name, glm::vec4 color, gs::TexturePtr texture, float rim) {
  auto m = gs::MakeMaterial(name, color, std::move(texture));
  m->rimLight = rim;
  return m;
}

gs::MaterialPtr Unlit(const std::string& name, glm::vec4 color, gs::TexturePtr texture,
                      bool transparent) {
  auto m = gs::MakeMaterial(name, color, std::move(texture));
  m->look = gs::MaterialLook::Unlit;
  m->transparent = transparent;
  return m;
}

gs::Object& Prop(gs::Engine& e, const std::string& name, gs::Object* parent, gs::MeshPtr mesh,
                 gs::MaterialPtr material, glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
  gs::Object& o = e.CreateObject(name, parent);
  // The pose is local, so the prop moves with its parent; without a parent it is the world pose.
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<gs::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetMaterial(std::move(material));
  return o;
}

}  // namespace content
