// The lens stage's part of a level scene: the lens tray with one lens per lens colour (named
// exactly like the colour), the lens manager with the eye spots and standby spots, the burst
// shown when a lens goes in, and the lens stages' paint-target templates.
#pragma once

#include <glm/glm.hpp>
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

// The lens case on the table top, left of the palette.
inline constexpr glm::vec3 kLensTrayPos{-0.27f, 1.0f, -0.47f};
// The invisible glass a dragged lens slides on: a plane just in front of the nose tip, so a
// lens crossing the face never sinks into it. Its layer (kLensGlassLayer) is the lens manager's
// brushEmptyMask.
inline constexpr float kLensGlassZ = -0.12f;
// One tray unit in metres: tray lenses are laid out (and lifted by 1 when tapped) in tray units.
inline constexpr float kLensTrayUnit = 0.04f;

// The lens stages' paint-target template.
inline constexpr const char* kLensTarget = "EyeLine_Lens";

// Builds the tray and the lens manager into the scene being built.
void BuildLensTray(gs::Engine& engine, WorldParts& world);
// Makes the case's and the eye marks' textures (kept for the run), so a run's first build can
// make them in a step of their own before the tray.
void MakeLensTrayArt();

// Makes and registers the lens stages' paint-target templates; appends them to MADE.
void MakeLensTargets(gs::Engine& engine, glam::AssetRegistry& assets,
                     std::vector<gs::Object*>& made);

}  // namespace content
