// What the UI and particle systems hand to the renderer each frame: screen-space quads (pixels,
// origin bottom-left, drawn in list order over the 3D scene) and world-space billboards.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/texture.h"

namespace gs {

enum class FillMode { None, Radial360, Horizontal, Vertical };

struct UiQuad {
  glm::vec2 min{0.0f};  // screen pixels
  glm::vec2 max{0.0f};
  glm::vec4 color{1.0f};
  float cornerRadius = 0;          // pixels; rounded rectangles
  float rotation = 0;              // radians, about the centre
  TexturePtr texture;              // null: solid colour
  bool textureIsCoverage = false;  // font atlas: the texture's alpha is coverage of `color`
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};
  FillMode fill = FillMode::None;
  float fillAmount = 1;                      // 0..1 (radial: clockwise from the top)
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0,y0,x1,y1 in pixels (masks)
};

struct WorldBillboard {
  glm::vec3 center{0.0f};
  glm::vec2 size{0.1f};
  glm::vec4 color{1.0f};
  float rotation = 0;
  TexturePtr texture;  // null: a soft round dot
};

struct DrawLists {
  std::vector<WorldBillboard> billboards;  // drawn after opaque meshes, before the UI
  std::vector<UiQuad> ui;
  void Clear() {
    billboards.clear();
    ui.clear();
  }
};

}  // namespace gs
