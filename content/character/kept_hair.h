// The hair textures kept for the level scenes as they come back round: a scene's own hair, so a
// level change finds it drawn. The looks a level dyes the hair with are kept by that level
// (through the looks its stages name) and drawn again when it comes back.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::character {

// The kept hair of ROOT fading to TIPS, kept now as the most recent of the latest four (1 MB
// each): DRAWN when given (the same hair, drawn already), drawn with HairTexture when not.
gs::TexturePtr KeptHair(glm::vec4 root, glm::vec4 tips, gs::TexturePtr drawn = nullptr);

}  // namespace content::character
