// Named assets that level assets refer to: object templates (tables, paint targets), textures
// (paint and hair textures) and materials (eye materials). Content registers them on the engine
// before it loads level assets; the level loader resolves every name through here and fails at
// load for a name nobody registered.
//
//   auto& assets = glam::AssetRegistry::Of(engine);
//   assets.AddTemplate("FaceLineCheeks", engine.CreateTemplate("FaceLineCheeks"));
//   assets.AddTexture("FacePaintPink", texture);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace glam {

class AssetRegistry : public gs::EngineService {
 public:
  explicit AssetRegistry(gs::Engine& engine);
  static AssetRegistry& Of(gs::Engine& engine) { return engine.Service<AssetRegistry>(); }

  // Registering a name again replaces the earlier entry.
  void AddTemplate(std::string name, gs::Object& objectTemplate);
  void AddTexture(std::string name, gs::TexturePtr texture);
  void AddMaterial(std::string name, gs::MaterialPtr material);

  // Null when the name is unknown (or its template has been destroyed).
  gs::Object* FindTemplate(std::string_view name) const;
  gs::TexturePtr FindTexture(std::string_view name) const;
  gs::MaterialPtr FindMaterial(std::string_view name) const;

  std::vector<std::string> TemplateNames() const;
  std::vector<std::string> TextureNames() const;
  std::vector<std::string> MaterialNames() const;

 private:
  std::map<std::string, std::weak_ptr<gs::Object>, std::less<>> _templates;
  std::map<std::string, gs::TexturePtr, std::less<>> _textures;
  std::map<std::string, gs::MaterialPtr, std::less<>> _materials;
};

}  // namespace glam
