// The sphere painter: a brush shaped as an ellipsoid that paints every open paintable texture of
// its paint group whose surface lies inside it.
//
// The ellipsoid is centred on the painted point; its z axis points along the painting direction
// (into the surface) and its semi-axes are radius x scale, so a scale of (1, 1, 10) reaches deep
// into curved surfaces while staying `radius` wide on screen. Each texel inside takes the brush
// colour ("alpha" blend mode) or the colour of the blend-mode texture at its own UV ("texture"
// blend mode: the design appears where one paints), mixed by opacity x falloff.
//
// Whether paint lands is decided by paint groups alone: the painter paints textures whose group
// equals its own (never the closed group -1), whatever its enabled flag says. The enabled flag is
// the tool's on/off state for the game to show and switch; it does not stop painting.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/paint/stamp.h"
#include "platform/render/texture.h"

namespace gs {

enum class BlendModeKind {
  Alpha,    // mix towards `color`
  Texture,  // mix towards the blend-mode texture's colour at the same UV, tinted by `color`
};

struct BlendMode {
  BlendModeKind kind = BlendModeKind::Alpha;
  TexturePtr texture;  // the texture the painter paints with in the texture mode
};

// What one call painted, summed over the paintable textures it reached.
struct PaintResult {
  int stamps = 0;
  int textures = 0;  // paintable textures stamped (summed over stamps)
  int tested = 0;
  int changed = 0;
};

class SpherePainter : public Behaviour<SpherePainter> {
 public:
  // ---- design-time values
  float radius = 0.1f;    // world units
  float opacity = 1.0f;   // 0..1
  glm::vec3 scale{1.0f};  // semi-axes are radius * scale (z along the painting direction)
  float hardness = 0.5f;  // fraction of the radius at full strength (1 = hard edge)
  glm::vec4 color{1.0f};  // brush colour, or the tint of the blend-mode texture
  BlendMode blendMode;
  int group = 0;                // paints paintable textures of this group
  bool paintBackFaces = false;  // also paint surfaces facing away from the brush

  // Paints one stamp at world POINT with the painter's z axis along DIRECTION; UP picks the
  // x and y axes (they matter only when scale.x != scale.y).
  PaintResult PaintAt(const glm::vec3& point, const glm::vec3& direction,
                      const glm::vec3& up = {0.0f, 1.0f, 0.0f});
  // Paints one stamp at POINT with the painter's axes given by ROTATION.
  PaintResult Paint(const glm::vec3& point, const glm::quat& rotation);
  // Paints along the segment FROM -> TO, stamps SPACING x the brush width apart (the stamp at
  // FROM itself is left out: the previous stroke piece laid it), ending exactly at TO. The
  // direction turns from DIRFROM to DIRTO along the way. At least one stamp (at TO) is laid.
  PaintResult PaintLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& dirFrom,
                        const glm::vec3& dirTo, const glm::vec3& up, float spacing);

  // The brush as a stamp sees it; false (nothing to paint) when the settings cannot paint, e.g.
  // the texture blend mode without a texture.
  bool MakeBrush(StampBrush& brush) const;
  glm::vec3 radii() const { return radius * scale; }

  // The rotation whose z axis is DIRECTION and whose y axis is as close to UP as possible.
  static glm::quat RotationFor(const glm::vec3& direction, const glm::vec3& up);

  static constexpr int kMaxStampsPerLine = 2048;

 private:
  mutable bool _warned = false;
};

}  // namespace gs
