// The canvas's drawing-buffer size: its CSS size (which the page lays out as the whole portrait
// screen, or a 9:16 column on a landscape one) times the device pixel ratio, so the game draws
// one pixel per device pixel.
#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace gs {

inline glm::ivec2 CanvasPixels(glm::vec2 cssSize, double devicePixelRatio) {
  double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  auto side = [ratio](float css) {
    double px = std::isfinite(css) ? std::round(static_cast<double>(css) * ratio) : 1.0;
    return px < 1.0 ? 1 : px > 16384.0 ? 16384 : static_cast<int>(px);
  };
  return {side(cssSize.x), side(cssSize.y)};
}

}  // namespace gs
