// The look of one level scene of the catalogue: the room's colours, the streamer's top and hair,
// and the HUD's accent. The catalogue's level scenes share one builder and differ only in this.
// Also the physics layers every level scene uses.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace content {

inline constexpr int kCharacterLayer = 8;   // face and body: the painter and the brush aim here
inline constexpr int kPaletteLayer = 9;     // palette colours
inline constexpr int kBackdropLayer = 10;   // the surface the brush rests on off the character
inline constexpr int kHairLayer = 11;       // the hair: the spray can sits on it
inline constexpr int kLensLayer = 12;       // tray lenses and the two lenses waiting to be put in
inline constexpr int kSprayLayer = 13;      // the cans in the spray holder
inline constexpr int kLensGlassLayer = 14;  // the pane in front of the eyes lenses slide on
inline constexpr int kSprayBackdropLayer = 15;  // the pane round the head the can slides on

struct SceneLook {
  std::string name;
  glm::vec4 wallBottom, wallTop;  // the room behind the streamer
  glm::vec4 neon;                 // the neon sign and fairy lights
  glm::vec4 clear;                // what the camera clears to
  std::string hair;               // a hair look name ("Hair:Brown")
  glm::vec4 top;                  // the streamer's top
  glm::vec4 hudAccent;            // buttons and highlights of the HUD
  std::string streamer;           // the name shown on the stream
};

// The look of scene NAME ("Tutorial1", "Level1", "Level2"; others get the first look).
SceneLook LookOf(std::string_view sceneName);

}  // namespace content
