// Images: a solid or sprite-textured rectangle, optionally with rounded corners and a fill
// (radial from the top, clockwise; or horizontal / vertical from the left / bottom) that shows
// the fraction fillAmount of it.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace gs {

class Image : public Behaviour<Image, Graphic> {
 public:
  TexturePtr sprite;                         // null: solid colour
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the sprite
  float cornerRadius = 0.0f;                 // reference units
  FillMode fillMethod = FillMode::None;
  float fillAmount = 1.0f;      // 0..1 (clamped when drawn)
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

  void DrawUi(UiDrawContext& context) override;
};

// The rounded image the HUD uses for bar segments and badges: an Image with rounded corners and
// a fill by default.
class RoundedImage : public Behaviour<RoundedImage, Image> {
 public:
  RoundedImage() {
    cornerRadius = 24.0f;
    fillMethod = FillMode::Horizontal;
  }
};

}  // namespace gs
