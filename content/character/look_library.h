// The textures that level assets name, made on demand from their names:
//
//   "Face:<Layer>+<Layer>..."   the bare face with the layers on top, in order
//   "Body:<Layer>+<Layer>..."   the body (with the scene's top) with the layers on top
//   "Hair:<Root>[-<Tips>]"      hair of one colour, or fading from the roots to the tips
//
// where <Layer> is "<Kind>-<Colour>[-<Colour>...]" with a design kind (designs.h) and colour
// names (paint_colors.h): "Face:Blush-Pink+Lips-Red". A stage's paint texture holds the earlier
// stages' looks too, so painting a later stage never wipes an earlier one off.
//
// Also the change-counter masks of the painting stages: the texels a stage must paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/character/designs.h"
#include "platform/paint/texel_mask.h"
#include "platform/render/texture.h"

namespace content::character {

struct LayerSpec {
  std::string kind;
  std::vector<glm::vec4> colors;
};

struct ParsedLook {
  enum class Kind { Face, Body, Hair } kind = Kind::Face;
  std::vector<LayerSpec> layers;     // Face / Body
  glm::vec4 root{0.0f}, tips{0.0f};  // Hair
};

// Parses a texture name as above; nothing (with the reason in ERROR) if it is not one.
std::optional<ParsedLook> ParseLook(std::string_view name, std::string* error = nullptr);

// The texture for NAME, made on first use and found again while someone holds it; null with the
// reason in ERROR for a name ParseLook refuses. TOP is the colour of the top on body textures.
gs::TexturePtr LookTexture(std::string_view name, glm::vec4 top, std::string* error = nullptr);

// LOOKTEXTURE made a band of rows a step, for a level build that spreads its work over frames:
// a face or body look drawn anew lays its designs some rows at a time; one found held or kept,
// a hair look or a name refused (texture() null) is ready at once. The same texture either way.
class LookInSteps {
 public:
  LookInSteps(std::string_view name, glm::vec4 top, std::string* error = nullptr);
  ~LookInSteps();
  LookInSteps(LookInSteps&&) noexcept;
  LookInSteps& operator=(LookInSteps&&) = delete;

  // Lays the next rows; true once the look is made.
  bool Step();
  // The look, once Step() has said it is made.
  const gs::TexturePtr& texture() const { return _texture; }

  // About how many texels of a design a step lays.
  static constexpr std::int64_t kTexelsPerStep = 96 * 1024;

 private:
  struct Work;
  std::unique_ptr<Work> _work;
  gs::TexturePtr _texture;
};

// LOOKTEXTURE, with a hair look also kept among the latest few hairs of the run (kept_hair.h):
// a scene's own hair, found drawn when the scene comes back round. Other hair looks are found
// again only while someone holds them.
gs::TexturePtr KeptLookTexture(std::string_view name, glm::vec4 top, std::string* error = nullptr);

// A face or body look kept small: only the texels its designs may draw on (the rest is the bare
// chart it starts from). UnpackLook makes the same texture again without drawing the designs
// (or finds it, while someone holds it); a hair look keeps nothing and is drawn again.
struct PackedLook {
  std::string name;
  glm::vec4 top{0.0f};
  std::vector<glm::ivec4> rects;  // x0, y0, x1, y1, inclusive
  std::vector<gs::Rgba8> pixels;  // each rect's rows in turn, bottom first
};
PackedLook PackLook(std::string_view name, glm::vec4 top, const gs::Texture& look);
gs::TexturePtr UnpackLook(const PackedLook& packed);

// What a cache of drawn art keeps: its entries and their bytes.
struct KeptArt {
  std::size_t count = 0, bytes = 0;
  std::size_t found = 0;  // times something asked for was found kept, since the last forgetting
};

// The face and body looks kept drawn (the texels their designs change on their chart), so that
// a look asked for again, once nobody holds it, is unpacked rather than drawn: the first ones
// drawn, together in at most kKeptLookBytes.
inline constexpr std::size_t kKeptLookBytes = std::size_t{5} << 19;
KeptArt KeptLookArt();

// A small stand-in texture for looks a scene will not show (the level played in a scene is
// known when it is built; the other levels' looks are not made then).
gs::TexturePtr StandInTexture();
// The same small stand-in under the name of look NAME, for a look the played level holds by
// name only: its stage makes the look itself when it starts (LookTexture of that name).
gs::TexturePtr NamedStandIn(std::string_view name);

struct DesignMask {
  std::shared_ptr<const gs::TexelMask> bits;  // the chart's resolution
  int chartTexels = 0;                        // texels inside the mask
};
// The change-counter mask of a painting stage: the texels inside the zone of design KIND whose
// colour in the stage's look AFTER differs from the look BEFORE it (the skin, or the earlier
// stages' looks) by more than MINDIFFERENCE (largest channel difference, 0..1): exactly the
// texels painting the stage can change.
DesignMask StageMask(Chart chart, std::string_view kind, const gs::Texture& before,
                     const gs::Texture& after, float minDifference);
// The stage masks kept (by the design and digests of the texels they are made from), so that a
// stage coming back round finds its mask: the first ones made, together in at most kKeptMaskBytes.
inline constexpr std::size_t kKeptMaskBytes = std::size_t{384} << 10;
KeptArt KeptMaskArt();
// Lets go of the kept looks and masks (the next of each is drawn).
void ForgetKeptLooksAndMasks();

}  // namespace content::character
