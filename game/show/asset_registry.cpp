// The registry of named templates, textures and materials that level assets refer to.
#include "game/show/asset_registry.h"

#include "platform/core/object.h"

namespace glam {
namespace {
// Stores named assets in three maps and hands them back by exact name. Templates are held through
// weak pointers, so registering one does not keep it alive, while textures and materials stay in
// the map until their name is registered again. The maps use a transparent comparator, so a lookup
// takes a string_view without building a string. Name lists come out in ascending order, as
// std::map iterates its keys sorted.
template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}
}  // namespace

AssetRegistry::AssetRegistry(gs::Engine&) {}

void AssetRegistry::AddTemplate(std::string name, gs::Object& objectTemplate) {
  _templates.insert_or_assign(std::move(name), objectTemplate.Weak());
}
void AssetRegistry::AddTexture(std::string name, gs::TexturePtr texture) {
  _textures.insert_or_assign(std::move(name), std::move(texture));
}
void AssetRegistry::AddMaterial(std::string name, gs::MaterialPtr material) {
  _materials.insert_or_assign(std::move(name), std::move(material));
}

gs::Object* AssetRegistry::FindTemplate(std::string_view name) const {
  auto it = _templates.find(name);
  if (it == _templates.end()) return nullptr;
  // An expired pointer and an object that is still held somewhere but already marked destroyed
  // both count as missing. The raw result carries no ownership, because the lock ends on return.
  auto object = it->second.lock();
  return object && !object->IsDestroyed() ? object.get() : nullptr;
}
gs::TexturePtr AssetRegistry::FindTexture(std::string_view name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}
gs::MaterialPtr AssetRegistry::FindMaterial(std::string_view name) const {
  auto it = _materials.find(name);
  return it == _materials.end() ? nullptr : it->second;
}

std::vector<std::string> AssetRegistry::TemplateNames() const {
  return KeysOf(_templates);
}
std::vector<std::string> AssetRegistry::TextureNames() const {
  return KeysOf(_textures);
}
std::vector<std::string> AssetRegistry::MaterialNames() const {
  return KeysOf(_materials);
}

}  // namespace glam
