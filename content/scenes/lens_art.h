// The lens stage's procedural art: the lens itself (a shallow bowl with a printed iris), the
// colour of each lens, the lens case's textures and the ring that marks where a lens goes in.
#pragma once

#include <glm/glm.hpp>

#include "game/show/enums.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace content::lens_art {

// The iris colour printed on LENS (the same colour its eye material shows).
glm::vec4 LensColor(glam::LensEnum lens);

// A shallow bowl of RADIUS opening towards +Y: the centre at y = 0, the rim at y = SAG. UVs are
// planar (u along +X, v along +Z), so a texture's centre is the bowl's centre.
gs::MeshPtr LensCapMesh(float radius, float sag);

// The print of a lens: a clear rim, the coloured iris with its fibres and dark limbal ring, a
// clear pupil (Scary: a blood-red iris with a slit, spikes and veins). Alpha is the tint.
gs::TexturePtr LensTexture(glam::LensEnum lens);

// The lens case's tray top (pearly, with a soft sheen; kept for the latest few colours) and the
// well a lens sits in.
gs::TexturePtr TrayTexture(glm::vec4 base);
gs::TexturePtr WellTexture(glm::vec4 base);

// A soft dashed ring with a faint fill: the mark around an eye where a lens goes in (kept for the
// latest two colours).
gs::TexturePtr EyeMarkTexture(glm::vec4 color);

}  // namespace content::lens_art
