// Level assets: JSON data assets in resources/levels/, read into LevelDetail.
//
//   {
//     "startComment": "Hi chat! Pink cheeks today?",
//     "table": "TableRound",                 // template name (AssetRegistry)
//     "hairDefaultTexture": "HairBlonde",    // texture name, or null
//     "canvasStartNumbers": [120, 40, 15],   // viewers, donations, comments; each 0..1000
//     "stages": [
//       { "stageType": "PaintFace", "brushType": "Small", "paintLine": "FaceLineCheeks",
//         "paintColors": ["Red", "Red"], "facePaintTexture": "PaintRed" },
//       { "stageType": "PaintBody", "brushType": "Big", "paintLine": "BodyLineArmFull",
//         "paintColors": ["Blue", "Green", "White"], "bodyPaintTexture": "PaintBlue" }
//     ]
//   }
//
// Every stage needs stageType, brushType and paintLine, plus the fields its type reads:
// PaintFace paintColors (1 to 3) and facePaintTexture; PaintBody paintColors and
// bodyPaintTexture; DyeHair sprayColor and hairPaintTexture; PutLens lens and eyeMaterial.
// Other stage fields may be left out (or null for the asset references); when present they are
// checked the same way. Enumeration values are member names, spelt exactly.
//
// Every asset is checked first (level_check.h: the shape above and what the stages need to be
// played through); an asset with any problem is refused with a quorvel::ContentError (a
// gs::ResourceError) that lists each problem with the file, the field and the bad value. The
// names it uses are then resolved through the AssetRegistry; one nobody registered is refused
// the same way.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "game/show/asset_registry.h"
#include "game/show/level_check.h"
#include "game/show/level_detail.h"

namespace glam {

// Loads resources/<name>.json ("levels/Level1") and resolves its asset names.
LevelDetail LoadLevelDetail(std::string_view name, const AssetRegistry& assets,
                            const LevelVocabulary& vocabulary);
// Loads several level assets, in the order given; refuses them all if any has a problem (the
// error lists the problems of every asset).
std::vector<LevelDetail> LoadLevelDetails(const std::vector<std::string_view>& names,
                                          const AssetRegistry& assets,
                                          const LevelVocabulary& vocabulary);
// Reads an already parsed asset; FILE names it in error messages ("levels/Level1.json").
LevelDetail ParseLevelDetail(const nlohmann::json& json, std::string_view file,
                             const AssetRegistry& assets, const LevelVocabulary& vocabulary);

}  // namespace glam
