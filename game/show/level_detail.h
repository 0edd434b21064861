// The level content model: one LevelDetail per show design, with its ordered stages. The game
// only reads it; level assets are JSON files under resources/levels/ (see level_loader.h), and the
// templates, textures and materials they name are resolved through the AssetRegistry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/show/enums.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace gs {
class Object;
}

namespace glam {

// One makeup step of a show. A running stage works on a copy taken when it starts.
struct StageDetails {
  StageTypeEnum stageType = StageTypeEnum::PaintFace;
  SprayColorEnum sprayColor = SprayColorEnum::Blue;  // DyeHair: the can to pick
  LensEnum lens = LensEnum::Brown;                   // PutLens: the lens to pick
  gs::MaterialPtr eyeMaterial;                       // PutLens: put on each eye
  gs::TexturePtr facePaintTexture;                   // PaintFace: what the painter paints with
  gs::TexturePtr bodyPaintTexture;                   // PaintBody: the same for the body
  gs::TexturePtr hairPaintTexture;                   // DyeHair: spray texture, then the hair's
  BrushType brushType = BrushType::Big;              // brush looked up at every stage start
  // The paint target template (coverage meter, change counter, marker); an engine template.
  gs::Object* paintLine = nullptr;
  // PaintFace / PaintBody: colours to pick, 1 to 3, in the order shown; repeats allowed.
  std::vector<PaintColorEnum> paintColors;
};

// One show design (a level asset).
struct LevelDetail {
  std::string startComment;           // the streamer's opening line
  gs::Object* table = nullptr;        // set-piece template, placed once with its own pose
  gs::TexturePtr hairDefaultTexture;  // read only for the asset at index 2 of the list
  std::vector<std::int32_t> canvasStartNumbers;  // viewers, donations, comments (0..1000)
  std::vector<StageDetails> stages;              // played from index 0 upward
};

}  // namespace glam
