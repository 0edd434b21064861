// Paint-target templates (the stages' `paintLine`): a root named after the target that carries
// the coverage meter, the change counter watching the face or body texture (its mask is the
// design's area) and the marker, a dashed line round the area lying on the skin (its renderer on
// the root, so the target's screen rectangle is the marked area's). Instantiated at the stage
// controller's position, the world origin, so the marker's vertices are world positions.
//
//   FaceLine_Blush, FaceLine_Lips, FaceLine_Eyeshadow, FullFaceLine_Butterfly, FaceLine_Stars
//   BodyLine_Hearts, BodyLine_Tattoo, BodyLine_Glitter, BodyLine_Stripes
#pragma once

#include <string>
#include <vector>

#include "content/character/designs.h"

namespace gs {
class Engine;
class Object;
class PaintableTexture;
}  // namespace gs

namespace glam {
class AssetRegistry;
}

namespace content {

struct PaintTargetKind {
  std::string name;
  character::Chart chart;
  std::string design;
};

const std::vector<PaintTargetKind>& PaintTargetKinds();

// Makes and registers every paint-target template; only the targets named in PREPARED get their
// counter's mask and marker (the others belong to levels this scene will not play). Appends the
// templates to MADE.
void MakePaintTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& face,
                      gs::PaintableTexture& body, const std::vector<std::string>& prepared,
                      std::vector<gs::Object*>& made);

// Counter settings shared by every target.
inline constexpr float kCounterThreshold = 0.06f;
// The share of the mask that counts as fully painted.
inline constexpr float kFullShare = 0.88f;

}  // namespace content
