// Paint-target templates (the stages' `paintLine`): a root named after the target that carries
// the coverage meter, the change counter watching the face or body texture (its mask is the
// design's area) and the marker, a dashed line round the area lying on the skin (its renderer on
// the root, so the target's screen rectangle is the marked area's). Instantiated at the stage
// controller's position, the world origin, so the marker's vertices are world positions.
//
//   FaceLine_Blush, FaceLine_Lips, FaceLine_Eyeshadow, FullFaceLine_Butterfly, FaceLine_Stars,
//   FaceLine_Freckles, FaceLine_Gradient
//   BodyLine_Hearts, BodyLine_Tattoo, BodyLine_Glitter, BodyLine_Stripes, BodyLine_Flames,
//   BodyLine_Wings
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/character/designs.h"

namespace gs {
class Engine;
class Object;
class PaintableTexture;
class Texture;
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

// Makes and registers every paint-target template (their counters watch FACE or BODY) and
// appends them to MADE. They still lack their mask and marker: PreparePaintTarget gives those to
// the targets of the level a scene plays (the others are never instantiated there).
void MakePaintTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& face,
                      gs::PaintableTexture& body, std::vector<gs::Object*>& made);

// Gives TARGET (a template made above) its counter's mask, its meter's full count and its marker
// for a stage whose look goes from BEFORE to AFTER. False if TARGET is no paint target.
bool PreparePaintTarget(gs::Object& target, const gs::Texture& before, const gs::Texture& after);
const PaintTargetKind* PaintTargetKindOf(std::string_view name);
// The bytes of the markers' vertices and indices, every kind's (made now if not yet): each kind's
// marker is made once a run and shared by its targets.
std::size_t MarkerMeshBytes();

// Counter settings shared by every target: a texel counts once it moved this far from the
// look before the stage; the mask holds texels whose look changes by at least kMaskDifference.
inline constexpr float kCounterThreshold = 0.06f;
inline constexpr float kMaskDifference = 0.1f;
// The share of the mask that counts as fully painted.
inline constexpr float kFullShare = 0.88f;

}  // namespace content
