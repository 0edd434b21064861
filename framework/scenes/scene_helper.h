// SceneHelper: maps a level number to a scene of the catalogue. Tutorial scenes are played until
// the player wins each once and then drop out; the remaining scenes repeat in a cycle:
//   S = the catalogue's scenes, P = the number of won tutorial scenes (GameData's
//   playedTutorialScenes), F = the scenes of S not among them (SceneData equality: Guid and
//   SceneType), n = |S| - P, a = max(1, level - P), r = a % n, k = (r == 0 ? n : r) -> F[k - 1].
// P and F count only the entries that name a tutorial scene of the catalogue, each once: entries
// left by an older catalogue (a renamed tutorial) and repeats stay in the record but are ignored,
// with one warning naming them, so the order is as if only those tutorials had been won.
// With S empty or every scene played, or k - 1 outside F, GetSceneDataAt throws
// std::out_of_range. A won tutorial scene is recorded (and the record saved) when its level ends.
// The catalogue is checked when it is first taken (scene_catalogue_check.h): one that can never
// work (a level scene that is the splash or the loading screen, two tutorials with one Guid) or
// that cannot be read throws a ContentError naming the file and the field, and is not kept.
#pragma once

#include <memory>

#include "framework/level_data.h"
#include "framework/scenes/scene_data.h"
#include "framework/scenes/scene_data_container.h"

namespace quorvel {

class SceneHelper {
 public:
  SceneHelper() = delete;

  // Start-up phase 3: listens to the level state to record won tutorial scenes.
  static void Init();
  // The catalogue's loading-screen scene.
  static const SceneDataBase& GetLoadingScreen();
  static const SceneData& GetSceneDataAt(int level);

  // Forgets the catalogue and the subscription (tests start from a clean slate).
  static void ResetRunState();

 private:
  static void LevelStateChanged(LevelState levelState, const LevelData& levelData);
  static const SceneDataContainer& DataContainer();
};

}  // namespace quorvel
