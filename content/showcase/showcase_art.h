// Procedural art of the showcase: a head mesh with "smile" and "puff" blend shapes, its painted
// face texture, a gradient backdrop and a small round avatar picture. Deterministic.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace content::showcase {

// Blend-shape indexes of the head mesh.
constexpr int kSmile = 0;
constexpr int kPuff = 1;

// A unit sphere whose u = 0.5 meridian faces the camera (-Z), so the face has no seam.
gs::MeshPtr MakeHeadMesh(int segments = 96, int rings = 64);
// The face painted over the head's UVs: skin, hair, eyes, brows, blush and lips.
gs::TexturePtr MakeFaceTexture(int width = 1024, int height = 512);
// A WIDTH x HEIGHT quad facing -Z whose vertex colours run from BOTTOM to TOP.
gs::MeshPtr MakeGradientBackdrop(float width, float height, glm::vec4 bottom, glm::vec4 top);
// A square picture for the avatar image: a soft portrait silhouette on a pastel ground.
gs::TexturePtr MakeAvatarTexture(int size = 128);

}  // namespace content::showcase
