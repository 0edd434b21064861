// Colour values of the palette and of the art's named colours.
#include "content/art/paint_colors.h"

#include <array>
#include <utility>

#include "content/procedural/pixels.h"

namespace content {

// Turns colours into vector values: a switch maps palette members to hex constants, and the lookup
// by name goes through that same switch before it tries a small table of extra names, so a palette
// colour has one value whichever way it is asked for.
glm::vec4 PaintColorValue(glam::PaintColorEnum color) {
  switch (color) {
    case glam::PaintColorEnum::Red:
      return Hex(0xE8283C);
    case glam::PaintColorEnum::Yellow:
      return Hex(0xFFD21F);
    case glam::PaintColorEnum::Orange:
      return Hex(0xFF8A1F);
    case glam::PaintColorEnum::Blue:
      return Hex(0x2F7BFF);
    case glam::PaintColorEnum::Green:
      return Hex(0x2FCB5A);
    case glam::PaintColorEnum::Pink:
      return Hex(0xFF5FA8);
    case glam::PaintColorEnum::Purple:
      return Hex(0x9B4DFF);
    case glam::PaintColorEnum::White:
      return Hex(0xFFFFFF);
    case glam::PaintColorEnum::Black:
      return Hex(0x1E1A22);
  }
  // Reached only by a value that matches no case, which then comes out white.
  return Hex(0xFFFFFF);
}

std::optional<glm::vec4> NamedColor(std::string_view name) {
  if (auto c = glam::TryParse<glam::PaintColorEnum>(name)) return PaintColorValue(*c);
  static const std::array<std::pair<std::string_view, std::uint32_t>, 10> kExtra{{
      {"Brown", 0x6B3F2A},
      {"Chestnut", 0x8A4B2D},
      {"Blonde", 0xE9C27A},
      {"Ginger", 0xC8602E},
      {"Mint", 0x7FE3C4},
      {"Lilac", 0xC7A6FF},
      {"Peach", 0xFFB38A},
      {"Sky", 0x8CC8FF},
      {"Coral", 0xFF6F61},
      {"Teal", 0x1FB5B0},
  }};
  // The comparison is case-sensitive: "Mint" gives 0x7FE3C4, while "mint" matches no entry here
  // and ends at nullopt.
  for (const auto& [n, v] : kExtra)
    if (n == name) return Hex(v);
  return std::nullopt;
}

}  // namespace content
