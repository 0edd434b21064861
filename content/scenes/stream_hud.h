// The stream HUD of a level scene, laid out as a portrait live stream: the streamer's name with
// a LIVE badge, the viewer and donation badges, the level label, the stage segments, the right
// column (hearts with their burst, the small comment icon, share, gift), the live chat, the order
// card, the big opening comment bubble, the full-screen tap to start, the hand that holds the
// brush, and the end panel with its ribbons, backgrounds, numbers, Next / Try again and confetti.
// Objects the controller refers to are named after its fields.
#pragma once

#include <cstddef>

#include "content/scenes/scene_look.h"

namespace gs {
class Engine;
class RectTransform;
class Text;
}  // namespace gs

namespace glam {
class CanvasController;
}

namespace content {

struct HudParts {
  glam::CanvasController* hud = nullptr;
  gs::Text* orderText = nullptr;
  gs::Text* startComment = nullptr;
  gs::RectTransform* handImage = nullptr;
};

inline constexpr const char* kOrderString = "PICK: ";

HudParts BuildStreamHud(gs::Engine& engine, const SceneLook& look);
// Makes the PIECE-th piece of the art every level scene's HUD shares (a ribbon, a card's
// pattern, the hand, the icons; each kept for the run), so that a run's first build can spread
// it over frames instead of making it all in the HUD's step; false past the last.
bool MakeHudArtPiece(std::size_t piece);

}  // namespace content
