// The look of one level scene of the catalogue: its set (the room's art and the dressing of the
// table), the room's colours and light, the streamer's top and hair, and the HUD's accent. The
// catalogue's level scenes share one builder and differ only in this.
// Also the physics layers every level scene uses.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/room_art.h"

namespace content {

inline constexpr int kCharacterLayer = 8;   // face and body: the painter and the brush aim here
inline constexpr int kPaletteLayer = 9;     // palette colours
inline constexpr int kBackdropLayer = 10;   // the surface the brush rests on off the character
inline constexpr int kHairLayer = 11;       // the hair: the spray can sits on it
inline constexpr int kLensLayer = 12;       // tray lenses and the two lenses waiting to be put in
inline constexpr int kSprayLayer = 13;      // the cans in the spray holder
inline constexpr int kLensGlassLayer = 14;  // the pane in front of the eyes lenses slide on
inline constexpr int kSprayBackdropLayer = 15;  // the pane round the head the can slides on

// The scene's one light and its sky and ground ambient, in sRGB.
struct SetLight {
  glm::vec3 towardsLight{-0.45f, 0.75f, -0.55f};
  glm::vec3 color{0.93f, 0.88f, 0.82f};
  glm::vec3 sky{0.80f, 0.76f, 0.88f};
  glm::vec3 ground{0.72f, 0.58f, 0.62f};
};

struct SceneLook {
  std::string name;
  art::SetKind set = art::SetKind::Bedroom;
  glm::vec4 wallBottom, wallTop;  // the room behind the streamer
  glm::vec4 neon;                 // the set's glowing accent: signs, lights, lanterns
  glm::vec4 clear;                // what the camera clears to
  std::string hair;               // a hair look name ("Hair:Brown")
  glm::vec4 top;                  // the streamer's top
  glm::vec4 hudAccent;            // buttons and highlights of the HUD
  std::string streamer;           // the name shown on the stream
  SetLight light;
};

// The looks of the level scenes this game builds, tutorials first.
const std::vector<SceneLook>& SceneLooks();
// The look of scene NAME (one of SceneLooks(); any other name gets the first look).
const SceneLook& LookOf(std::string_view sceneName);

}  // namespace content
