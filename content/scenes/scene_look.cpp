// The looks of the level scenes.
#include "content/scenes/scene_look.h"

#include "content/art/paint_colors.h"
#include "content/procedural/pixels.h"

namespace content {

SceneLook LookOf(std::string_view sceneName) {
  if (sceneName == "Level1")
    return {"Level1",      Hex(0x9FE6D8), Hex(0xE8FFF7),
            Hex(0xFF5FA8), Hex(0x1B2A33), "Hair:Blonde-Peach",
            Hex(0x6EC6FF), Hex(0x19C3A6), "@mia.glowup"};
  if (sceneName == "Level2")
    return {"Level2",      Hex(0x3B2260), Hex(0x7A4BC2),
            Hex(0x3DF2FF), Hex(0x140A22), "Hair:Black-Purple",
            Hex(0xFF6F61), Hex(0x9B4DFF), "@mia.glowup"};
  return {"Tutorial1",     Hex(0xFFB3CF), Hex(0xFFE9F1), Hex(0xFF3D8B), Hex(0x2A1424),
          "Hair:Chestnut", Hex(0xC7A6FF), Hex(0xFF4F9A), "@mia.glowup"};
}

}  // namespace content
