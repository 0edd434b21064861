// The lens stage's part of a level scene: the lens tray with one lens per lens colour (named
// exactly like the colour), the lens manager with the eye spots and standby spots, the burst
// shown when a lens goes in, and the lens stages' paint-target templates.
#pragma once

#include <vector>

namespace gs {
class Engine;
class Object;
}  // namespace gs

namespace glam {
class AssetRegistry;
}

namespace content {

struct WorldParts;

// Builds the tray and the lens manager into the scene being built.
void BuildLensTray(gs::Engine& engine, WorldParts& world);

// Makes and registers the lens stages' paint-target templates; appends them to MADE.
void MakeLensTargets(gs::Engine& engine, glam::AssetRegistry& assets,
                     std::vector<gs::Object*>& made);

}  // namespace content
