// The colours of the show: the value shown for every palette colour (PaintColorEnum member), and
// the few extra named colours the art uses ("Brown", "Blonde", "Mint", ...). Names are matched
// exactly.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "game/show/enums.h"

namespace content {

glm::vec4 PaintColorValue(glam::PaintColorEnum color);
// A palette member name or one of the art's extra colour names; nothing for an unknown name.
std::optional<glm::vec4> NamedColor(std::string_view name);

}  // namespace content
