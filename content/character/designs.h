// Makeup and body-art designs: what a painting stage reveals where the player paints.
//
// A design has a kind ("Blush", "Lips", "Eyeshadow", "Butterfly", "Stars", "Freckles",
// "Gradient" on the face; "Hearts", "Tattoo", "Glitter", "Stripes", "Flames", "Wings" on the
// body) and one to three colours. It gives:
//  - the colour and alpha it lays on a chart point (the design texture is the skin with the
//    design layered on top);
//  - its zone: a signed distance in face or chest coordinates, negative inside, whose outline is
//    the marker the player sees and whose inside bounds the change counter's mask.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/character/charts.h"

namespace content::character {

enum class Chart { Face, Body };

struct Design {
  Chart chart = Chart::Face;
  std::string kind;
  glm::vec4 box{0.0f};  // face or chest coordinates covered (xmin, ymin, xmax, ymax)
  bool lids = false;    // also lays colour on the eyelids
  // Signed distance (metres) to the zone's outline, negative inside.
  std::function<float(glm::vec2 xy)> zone;
  // Colour (rgb) and coverage (a) at a point of the chart.
  std::function<glm::vec4(const FacePoint&)> faceColor;
  std::function<glm::vec4(const ChestPoint&)> chestColor;
};

// The design KIND with COLORS (at least one; a design cycles through them); nothing for an
// unknown kind.
std::optional<Design> MakeDesign(Chart chart, std::string_view kind,
                                 const std::vector<glm::vec4>& colors);
// The kinds of a chart, for messages.
std::vector<std::string> DesignKinds(Chart chart);

}  // namespace content::character
