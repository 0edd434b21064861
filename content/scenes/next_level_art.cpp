// Drawing the next level's wall during the end panel.
#include "content/scenes/next_level_art.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "content/art/room_art.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/scene_look.h"
#include "framework/data_helper.h"
#include "framework/scenes/scene_helper.h"
#include "game/hud/canvas_controller.h"

namespace content {

void NextLevelArt::Update() {
  if (!hud || !hud->LevelIsCompleted()) return;
  // The level number is already the next level's once the level has ended: the scene it maps to
  // is the one the end panel's button loads (this scene again after a loss).
  std::string next;
  try {
    next = quorvel::SceneHelper::GetSceneDataAt(quorvel::DataHelper::LevelNo()).SceneName;
  } catch (const std::exception&) {
    return;  // no scene to come: the loading reports it
  }
  if (next == _prepared) return;
  const std::vector<std::string>& levels = LevelSceneNames();
  if (std::find(levels.begin(), levels.end(), next) == levels.end()) return;
  const SceneLook& look = LookOf(next);
  if (art::DrawWallTextureStep(look.set, look.wallBottom, look.wallTop, look.neon))
    _prepared = next;
}

}  // namespace content
