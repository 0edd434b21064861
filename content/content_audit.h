// The whole content audit behind `glamstream --check-content`: the load-time content check
// (content_check.h), then every scene of the catalogue built headless and looked at, then every
// painting stage of every level painted whole through its paint target. Each problem names the
// asset (a level file, the catalogue or a scene) and the field.
//
// What a built scene must hold: both brushes under their tags ("BigBrush", "SmallBrush"), and for
// every level a colour object under "palette", a lens under "lensTray" and a can under
// "sprayHolder" named exactly as each stage asks. What a paint target must allow: a stage whose
// whole mask is painted reads at least kReachNeeded on its coverage meter.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "framework/content_problem.h"

namespace content {

inline constexpr float kReachNeeded = 0.99f;
inline constexpr const char* kBrushTags[] = {"BigBrush", "SmallBrush"};

// What a built scene holds that the levels ask for.
struct SceneInventory {
  std::string scene;
  std::string fault;  // why the scene could not be built; "" when it was
  bool isLevelScene = false;
  std::set<std::string> tags;                            // of every object in the scene
  std::set<std::string> palette, lensTray, sprayHolder;  // names of the holders' children
};

// One name a level's stage asks a scene for.
struct SceneAsk {
  std::string file;    // "levels/Level03.json"
  std::string field;   // "stages[0].lens"
  std::string holder;  // "palette", "lensTray" or "sprayHolder"
  std::string name;    // "Blue"
};

// A painting stage painted whole: the meter's reading.
struct TargetReach {
  std::string file;    // "levels/Level03.json"
  std::string field;   // "stages[1].paintLine"
  std::string target;  // "FaceLine_Lips"
  float ratio = 0;
};

// Every name the shipped level assets ask the scenes for.
std::vector<SceneAsk> SceneAsksOfLevels();
// Problems of one built scene against the asks: a scene that could not be built, a level scene
// without a brush tag, an asked-for name missing from its holder.
std::vector<quorvel::ContentProblem> CheckSceneHolds(const SceneInventory& scene,
                                                     const std::vector<SceneAsk>& asks);
// Problems of the readings: each one below kReachNeeded.
std::vector<quorvel::ContentProblem> CheckReach(const std::vector<TargetReach>& readings);

// The scene names of the catalogue (the loading screen and every listed scene, each once) and
// the first scene of a run.
std::vector<std::string> CatalogueSceneNames();
// Builds scene NAME in an engine of its own, headless, with the framework started as a run
// starts it, and takes its inventory.
SceneInventory BuildAndLook(const std::string& name);
// Paints every painting stage of every shipped level whole and reads its meter.
std::vector<TargetReach> PaintEveryTargetWhole();

// Everything above; empty when all is sound. Uses the data folder set (it holds the player
// record the framework makes while the scenes are built).
std::vector<quorvel::ContentProblem> AuditContent();

}  // namespace content
