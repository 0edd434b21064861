// The bare body under a top and the hair, kept for the level scenes as they come back round: the
// base textures' own caches hold only the latest two tops and four hairs, fewer than the scenes
// a run cycles through, so without this every level change would draw both again.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::character {

// BodyBaseTexture(TOP), kept for the latest four tops (4 MB each).
gs::TexturePtr KeptBodyBase(glm::vec4 top);
// HairTexture(ROOT, TIPS), kept for the latest six pairs (1 MB each).
gs::TexturePtr KeptHair(glm::vec4 root, glm::vec4 tips);

}  // namespace content::character
