// The looks of the level scenes.
#include "content/scenes/scene_look.h"

#include "content/procedural/pixels.h"

namespace content {
namespace {

glm::vec3 Rgb(std::uint32_t hex) {
  return glm::vec3(Hex(hex));
}

SetLight Light(glm::vec3 towards, std::uint32_t color, std::uint32_t sky, std::uint32_t ground) {
  return {glm::normalize(towards), Rgb(color), Rgb(sky), Rgb(ground)};
}

std::vector<SceneLook> MakeLooks() {
  const SetLight soft;  // the bedroom's: a warm key light from the upper left
  return {
      {"Tutorial1", art::SetKind::Bedroom, Hex(0xFFB3CF), Hex(0xFFE9F1), Hex(0xFF3D8B),
       Hex(0x2A1424), "Hair:Chestnut", Hex(0xC7A6FF), Hex(0xFF4F9A), "@mia.glowup", soft},
      // Golden hour through the window on the left.
      {"Tutorial2", art::SetKind::Loft, Hex(0xF4B98E), Hex(0xFFE6CC), Hex(0xFF8A3D), Hex(0x2A1810),
       "Hair:Brown-Blonde", Hex(0x7FD1B9), Hex(0xFF7A45), "@mia.glowup",
       Light({-0.75f, 0.55f, -0.45f}, 0xFFDDB8, 0xE6CCD0, 0xC09080)},
      // Noon sun from high up, a blue sky and the lawn's green from below.
      {"Level1", art::SetKind::Garden, Hex(0x6DB877), Hex(0xBDE6FF), Hex(0xFFD56B), Hex(0x1E3320),
       "Hair:Blonde-Peach", Hex(0xFF8FB1), Hex(0x19C3A6), "@mia.glowup",
       Light({-0.3f, 0.9f, -0.4f}, 0xF2E6D2, 0xC2CCE0, 0xB8A890)},
      // Magenta key from the right, cyan from the floor.
      {"Level2", art::SetKind::NeonStudio, Hex(0x1A1030), Hex(0x3B2260), Hex(0x3DF2FF),
       Hex(0x0C0616), "Hair:Black-Purple", Hex(0xFF6F61), Hex(0x9B4DFF), "@mia.glowup",
       Light({0.55f, 0.6f, -0.6f}, 0xF6D2F2, 0xA8B4F4, 0xB888D4)},
      // Tungsten bulbs round the mirror.
      {"Level3", art::SetKind::Backstage, Hex(0x4A0E1E), Hex(0x8E1F3A), Hex(0xFFD27A),
       Hex(0x1A0609), "Hair:Ginger", Hex(0xF2C45A), Hex(0xE8283C), "@mia.glowup",
       Light({-0.2f, 0.7f, -0.7f}, 0xFFDCAA, 0xD8B0A8, 0xA07070)},
      // Two softboxes: a bright, even, neutral light from the front.
      {"Level4", art::SetKind::PhotoStudio, Hex(0xB9C8DE), Hex(0xF4F7FB), Hex(0x7AA8FF),
       Hex(0x1B2230), "Hair:Blonde-Pink", Hex(0x2F7BFF), Hex(0x2F7BFF), "@mia.glowup",
       Light({-0.2f, 0.6f, -0.8f}, 0xE6E2DC, 0xC4C6D2, 0xA09CA8)},
  };
}

}  // namespace

const std::vector<SceneLook>& SceneLooks() {
  static const std::vector<SceneLook> looks = MakeLooks();
  return looks;
}

const SceneLook& LookOf(std::string_view sceneName) {
  for (const SceneLook& look : SceneLooks())
    if (look.name == sceneName) return look;
  return SceneLooks().front();
}

}  // namespace content
