// The base textures kept for the level scenes.
#include "content/character/kept_bases.h"

#include <tuple>

#include "content/character/character_art.h"
#include "content/procedural/recent_cache.h"

namespace content::character {

gs::TexturePtr KeptBodyBase(glm::vec4 top) {
  // The four level scenes a run cycles through once the tutorials are done.
  static RecentCache<std::tuple<float, float, float>, gs::TexturePtr> kept(4);
  const std::tuple<float, float, float> key{top.r, top.g, top.b};
  if (const gs::TexturePtr* hit = kept.Find(key)) return *hit;
  return kept.Put(key, BodyBaseTexture(top));
}

gs::TexturePtr KeptHair(glm::vec4 root, glm::vec4 tips) {
  using Key = std::tuple<float, float, float, float, float, float>;
  static RecentCache<Key, gs::TexturePtr> kept(6);
  const Key key{root.r, root.g, root.b, tips.r, tips.g, tips.b};
  if (const gs::TexturePtr* hit = kept.Find(key)) return *hit;
  return kept.Put(key, HairTexture(root, tips));
}

}  // namespace content::character
