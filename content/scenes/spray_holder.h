// The spray stage's part of a level scene: the holder with one can per spray colour (named
// exactly like the colour, its spray effect as child 1 and its hand point as child 2), the spray
// manager, the backdrop the can slides on, and the hair paint-target templates.
//
// A can's own frame: its origin is the point the nozzle aims at, a few centimetres in front of
// the nozzle along +Z, so that a can placed on the hair with its forward axis into the hair
// sprays it from just in front; the can itself stands upright behind and below that point.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gs {
class Engine;
struct Mesh;
class Object;
class PaintableTexture;
class Texture;
}  // namespace gs

namespace glam {
class AssetRegistry;
}

namespace content {

struct WorldParts;

// The small surface round the head the can slides on when the finger leaves the hair. It is
// only as large as the hair camera can follow without losing the head (on kSprayBackdropLayer).

// Where the chosen can waits before spraying: beside the face, to her left on screen.
inline constexpr glm::vec3 kSprayStartPos{0.09f, 1.63f, -0.17f};

// A hair texel belongs to the dye target when the dye changes its colour by more than
// kHairMaskDifference, and counts as dyed once it has moved kHairCounterThreshold of the way:
// the mist settles gradually, so a quick brush-over does not yet count.
inline constexpr float kHairMaskDifference = 0.15f;
inline constexpr float kHairCounterThreshold = 0.11f;
// The share of those texels that counts as fully dyed: nearly all, so that no lock the camera
// shows is left in the old colour when the meter is satisfied (most of the target is the crown,
// the locks beside the face are a small part of it).
inline constexpr float kHairFullShare = 0.96f;

// The hair a player can reach from the front (the triangles the hair camera sees past the face),
// made once; the hair's collider uses it. A level being built may ask for it a step early.
std::shared_ptr<gs::Mesh> ReachableHairMesh();

// The spray stages' paint-target template.
inline constexpr const char* kHairTarget = "HairLine_Dye";

// Builds the holder and the spray manager into the scene being built.
void BuildSprayHolder(gs::Engine& engine, WorldParts& world);

// Makes and registers the spray stages' paint-target templates (their counters watch HAIR);
// appends them to MADE.
void MakeHairTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& hair,
                     std::vector<gs::Object*>& made);

// Gives hair target TARGET its counter's mask and its meter's full count for a stage that dyes
// the hair from BEFORE to AFTER: the hair texels the hair camera shows, facing it, whose colour
// the dye changes. False if TARGET is no hair target.
bool PrepareHairTarget(gs::Object& target, const gs::Texture& before, const gs::Texture& after);
// Works out, once a run, which texels of HAIR (the streamer's paintable hair) the hair camera
// shows facing it: what every dye stage's mask is cut from. Each call works out a third of it;
// true once it is made. A level being built calls it a step at a time, so the first dye stage of
// a run finds it made.
bool WarmVisibleHair(gs::PaintableTexture& hair);

}  // namespace content
