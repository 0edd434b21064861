// The streamer's base textures: the bare face (skin, brows, lips, lashes on the eyelids), the
// body (skin and a top), the hair (strands and shine) and the eyes (iris looks). They are made
// once per process from the charts (see charts.h) and shared; paintable textures copy them.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "content/procedural/packed_rows.h"
#include "content/procedural/pixels.h"
#include "platform/render/texture.h"

namespace content::character {

inline constexpr int kFaceTextureSize = 1024;
inline constexpr int kBodyTextureSize = 1024;
inline constexpr int kHairTextureSize = 512;

// The bare face's pixels, packed (drawn first if they are not yet): whoever needs them whole
// unpacks them into their own pixels.
const PackedRows& BareFace();
// The bare face chart as a texture, unpacked (found again while someone holds it; never painted
// on: paintable textures copy it).
gs::TexturePtr FaceBaseTexture();
// That texture while someone holds it, or null (nothing is made).
gs::TexturePtr HeldFaceBaseTexture();
// Draws the next piece of the bare face (a band of rows); true once it is drawn and packed. A
// level being built calls it a frame at a time so that no frame draws the whole chart.
bool DrawFaceBaseStep();
// The same for the body without its top, which every BodyBaseTexture starts from, and for where
// any top lies on it.
bool DrawBareBodyStep();
// The bare body's pixels, packed (drawn first if they are not yet).
const PackedRows& BareBody();
// The body chart with a top of colour TOP (found again while someone holds the latest one).
gs::TexturePtr BodyBaseTexture(glm::vec4 top);
// The pixels of that chart written into PIXELS (copied from it while someone holds it, drawn
// straight into PIXELS otherwise, so no chart is made only to be copied); returns its size.
int DrawBodyBaseInto(glm::vec4 top, std::vector<gs::Rgba8>& pixels);
// Hair of colour ROOT fading to TIPS (drawn on every call; KeptHair keeps them).
gs::TexturePtr HairTexture(glm::vec4 root, glm::vec4 tips);
// An eye: iris colour and a style (0 plain, 1 the "Scary" slit look); made once per look.
gs::TexturePtr EyeTexture(glm::vec4 iris, int style = 0);

}  // namespace content::character
