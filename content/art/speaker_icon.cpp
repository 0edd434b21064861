// Drawing the speaker icon: a box and a cone, then two arcs of sound or a cross.
#include "content/art/speaker_icon.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/pixels.h"

namespace content::art {
namespace {

gs::TexturePtr Draw(bool muted) {
  const glm::vec4 white = Hex(0xFFFFFF);
  PixelCanvas c(128, 128);
  c.RoundedRect({30, 64}, {12, 16}, 3, white, 1.5f);
  c.DrawSdf(
      {24, 16}, {72, 112}, white,
      [](glm::vec2 p) {
        return SdTriangle(p, {32, 64}, {68, 104}, {68, 24}) - 2.0f;
      },
      1.5f);
  if (muted) {
    c.Line({80, 42}, {120, 86}, 12, Hex(0xFF5C8A));
    c.Line({80, 86}, {120, 42}, 12, Hex(0xFF5C8A));
  } else {
    // Arcs: a ring around the cone's mouth, kept right of it and within 50 degrees of level.
    for (float r : {20.0f, 38.0f}) {
      c.DrawSdf(
          {70, 14}, {124, 114}, white,
          [r](glm::vec2 p) {
            const glm::vec2 d = p - glm::vec2(70, 64);
            const float ring = std::fabs(glm::length(d) - r) - 4.0f;
            const float wedge = std::fabs(std::atan2(d.y, d.x)) - 0.87f;
            return std::max(ring, wedge * r);
          },
          1.5f);
    }
  }
  return c.ToTexture(muted ? "SpeakerMutedIcon" : "SpeakerIcon");
}

}  // namespace

gs::TexturePtr SpeakerIcon(bool muted) {
  static gs::TexturePtr on;
  static gs::TexturePtr off;
  gs::TexturePtr& icon = muted ? off : on;
  if (!icon) icon = Draw(muted);
  return icon;
}

}  // namespace content::art
