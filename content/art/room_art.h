// Procedural art of the streamer's room: the wall behind her, painted for one of the sets a level
// scene stands in, table tops and the palette board. The main camera sees the wall's middle band
// beside the streamer (about x 110..400, y 260..600 of the 512 x 1024 texture), so each set puts
// what tells it apart there.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::art {

// The sets a level scene can stand in: what is painted on the wall behind the streamer.
enum class SetKind {
  Bedroom,      // shelves of bottles, a poster, a neon heart, fairy lights
  Loft,         // plaster over a wainscot, a window on a city at sunset, a shelf of books
  Garden,       // sky over a flowering hedge, a trellis arch with lanterns
  NeonStudio,   // a dark wall with a glowing grid, neon bars and a star sign
  Backstage,    // velvet curtains, columns of mirror bulbs, a gold star
  PhotoStudio,  // seamless paper, a softbox and a ring light
};

// The wall of set KIND, 512 x 1024 (made once per set and colours; the latest four are kept).
gs::TexturePtr WallTexture(SetKind kind, glm::vec4 bottom, glm::vec4 top, glm::vec4 neon);
// Draws the next piece of that wall (a band of rows, the props over it); true once it is made,
// so a level being built can spread the wall over frames.
bool DrawWallTextureStep(SetKind kind, glm::vec4 bottom, glm::vec4 top, glm::vec4 neon);
// A table top with a soft marbled grain.
gs::TexturePtr TableTopTexture(glm::vec4 base);
// The palette board: cream with a painted rim.
gs::TexturePtr PaletteBoardTexture();

}  // namespace content::art
