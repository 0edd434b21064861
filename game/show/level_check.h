// Checking a level asset before it is read: one pass over its JSON that returns every problem
// with the file, the field and the value, so content that could never be played through is
// refused at load instead of starting a show that can never end. The level loader refuses an
// asset with any problem; a content check can run it over every asset at once.
//
// Besides the shape of each field (see level_loader.h), a level must:
//  - hold three start numbers (viewers, donations, comments), each 0 to 1000;
//  - hold at most five stages (the stage bar's layouts);
//  - give a painting stage 1 to 3 paint colours;
//  - paint each stage through a paint line of its own surface (no body line on a face stage,
//    no face line for a spray or lens stage);
//  - give a painting stage a look of its surface that holds its paint line's design and
//    changes it: a look without that design, or with the same design as the look before it on
//    that surface (the same stage twice), leaves nothing inside the line to paint;
//  - dye the hair a colour it does not already have (the colour of the stage before, the
//    level's default hair or a hair a scene starts with);
//  - put lenses in once (the eyes keep them for the rest of the show), with an eye material
//    that shows the stage's lens;
//  - name only tables, paint lines, looks and materials the scenes make, and member names of
//    the enumerations (the palette, the lens tray and the spray holder hold one of each).
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/content_problem.h"
#include "game/show/enums.h"

namespace glam {

using quorvel::ContentProblem;

// The part of the character a stage works on.
enum class StageSurface { Face, Body, Hair, Eyes };
StageSurface SurfaceOf(StageTypeEnum type);
std::string_view NameOf(StageSurface surface);

// What the scenes make of the names level assets use; content describes its own.
struct LevelVocabulary {
  struct PaintLine {
    StageSurface surface = StageSurface::Face;
    std::string design;  // the design a look painted through it must change; "" for none
  };
  struct LookLayer {
    std::string design;  // "Blush"
    std::string text;    // the whole layer as written, "Blush-Pink"
  };
  struct Look {
    StageSurface surface = StageSurface::Face;
    std::vector<LookLayer> layers;  // Face and Body looks, bottom to top
  };

  std::set<std::string, std::less<>> tables;
  std::map<std::string, PaintLine, std::less<>> paintLines;
  std::map<std::string, LensEnum, std::less<>> eyeMaterials;  // the lens each one shows
  // The look a texture name stands for; nothing, with the reason in WHY, for any other name.
  std::function<std::optional<Look>(std::string_view name, std::string* why)> look;
  // Hair looks a show may start with (every level scene's own hair).
  std::vector<std::string> startingHair;
};

// Every problem of the level asset JSON, read from FILE ("levels/Level03.json").
std::vector<ContentProblem> CheckLevelAsset(const nlohmann::json& json, std::string_view file,
                                            const LevelVocabulary& vocabulary);

// The same for the asset's bytes as they would be read from disk: text that is not JSON, or that
// is nested too deep, is one problem. Never throws.
std::vector<ContentProblem> CheckLevelAssetText(std::string_view text, std::string_view file,
                                                const LevelVocabulary& vocabulary);

}  // namespace glam
