// The show's level designs: resources/levels/LevelList.json names the level assets in play order
// ({"levels": ["levels/Level01", ...]}); each asset is read by the game's level loader (see
// game/show/level_loader.h for its fields). The names inside them are content's:
//  - "table": a set-piece template (TablePink, TableWhite, TableMint);
//  - "paintLine": a paint-target template (see paint_targets.h);
//  - "facePaintTexture" / "bodyPaintTexture" / "hairPaintTexture" / "hairDefaultTexture": look
//    names that the look library turns into textures ("Face:Blush-Pink+Lips-Red", see
//    look_library.h); a stage's paint texture includes the looks of the stages before it;
//  - "eyeMaterial": "Eye<Lens>" (EyeBrown, EyeBlue, ..., EyeScary).
// Before the assets are loaded, the hair looks of the level this scene plays are made (but for a
// default hair it never shows, which gets a stand-in under its name); its face
// and body looks get small stand-ins under their own names (each stage makes its look as it
// starts) and every other level's look gets one unnamed stand-in, so a scene only pays for the
// stage it shows.
#pragma once

#include <string>
#include <vector>

#include "content/scenes/scene_look.h"
#include "framework/content_problem.h"
#include "game/show/level_detail.h"

namespace gs {
class Engine;
}

namespace glam {
class AssetRegistry;
}

namespace content {

inline constexpr const char* kLevelList = "levels/LevelList";

// The level asset names, in play order.
std::vector<std::string> LevelAssetNames();
// Which of COUNT assets a player at LEVELNO plays (the stage controller's rule).
int PlayedIndex(int levelNo, int count);
// The look names the asset at INDEX uses.
std::vector<std::string> LookNamesOf(int index);

// The look names of the asset at INDEX that its level never shows: a default hair named only
// there, at any index but the one that starts with it.
std::vector<std::string> UnshownLookNamesOf(int index);

// The eye materials ("EyeBlue", ...) the lens stages of the asset at INDEX put on.
std::vector<std::string> EyeMaterialNamesOf(int index);

// Makes the eye texture of the INDEX-th lens (kept for the run; the eye materials find it made)
// if SHOWN names its material, and nothing for a lens the level being built never puts on
// (DREW, if given, says which); false past the last lens.
bool MakeLensEye(std::size_t index, const std::vector<std::string>& shown, bool* drew = nullptr);

struct ShowLevels {
  std::vector<glam::LevelDetail> details;
  std::vector<std::string> paintTargets;  // paint lines of the played level
};

// Every problem of the level designs: the level list, then each asset it names (read from the
// resource folder) against the show's vocabulary (show_vocabulary.h). Empty when all are sound.
std::vector<quorvel::ContentProblem> CheckAllLevelContent();

// Checks every asset (refusing them all with a quorvel::ContentError if any has a problem),
// registers the textures and materials they name (see above) and reads them. Tables and paint
// targets must be registered already.
std::vector<glam::LevelDetail> LoadShowLevels(gs::Engine& engine, glam::AssetRegistry& assets,
                                              const SceneLook& look, int playedIndex);

}  // namespace content
