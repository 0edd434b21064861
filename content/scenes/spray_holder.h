// The spray stage's part of a level scene: the holder with one can per spray colour (named
// exactly like the colour, its spray effect as child 1 and its hand point as child 2), the spray
// manager, the backdrop the can slides on, and the hair paint-target templates.
#pragma once

#include <vector>

namespace gs {
class Engine;
class Object;
class PaintableTexture;
}  // namespace gs

namespace glam {
class AssetRegistry;
}

namespace content {

struct WorldParts;

// Builds the holder and the spray manager into the scene being built.
void BuildSprayHolder(gs::Engine& engine, WorldParts& world);

// Makes and registers the spray stages' paint-target templates (their counters watch HAIR);
// appends them to MADE.
void MakeHairTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& hair,
                     std::vector<gs::Object*>& made);

}  // namespace content
