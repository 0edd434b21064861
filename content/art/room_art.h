// Procedural art of the streamer's room: the wall behind her (gradient, fairy lights, a neon
// heart, shelves with little bottles, a poster), table tops and the palette board.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::art {

// The wall, 512 x 1024 (made once per pair of colours).
gs::TexturePtr WallTexture(glm::vec4 bottom, glm::vec4 top, glm::vec4 neon);
// Draws the next piece of that wall (a band of rows, or the props); true once it is made, so a
// level being built can spread the wall over frames.
bool DrawWallTextureStep(glm::vec4 bottom, glm::vec4 top, glm::vec4 neon);
// A table top with a soft marbled grain.
gs::TexturePtr TableTopTexture(glm::vec4 base);
// The palette board: cream with a painted rim.
gs::TexturePtr PaletteBoardTexture();

}  // namespace content::art
