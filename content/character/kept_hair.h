// The hair textures kept for the level scenes as they come back round: enough for the hairs a run
// cycles through (each scene's own and the looks of its dye stages), so a level change finds its
// hair drawn. The only keeper of hair: HairTexture draws on every call.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::character {

// HairTexture(ROOT, TIPS), kept for the latest six pairs (1 MB each).
gs::TexturePtr KeptHair(glm::vec4 root, glm::vec4 tips);

}  // namespace content::character
