// The hair textures kept for the level scenes.
#include "content/character/kept_hair.h"

#include <tuple>
#include <utility>

#include "content/character/character_art.h"
#include "content/procedural/recent_cache.h"

namespace content::character {

gs::TexturePtr KeptHair(glm::vec4 root, glm::vec4 tips, gs::TexturePtr drawn) {
  using Key = std::tuple<float, float, float, float, float, float>;
  // The tutorials are played once; the four ordinary level scenes then come back round in turn.
  static RecentCache<Key, gs::TexturePtr> kept(4);
  const Key key{root.r, root.g, root.b, tips.r, tips.g, tips.b};
  if (const gs::TexturePtr* hit = kept.Find(key)) return *hit;
  return kept.Put(key, drawn ? std::move(drawn) : HairTexture(root, tips));
}

}  // namespace content::character
