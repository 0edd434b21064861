// Outlines of a 2D signed-distance field: marching squares over a grid, joined into polylines
// (closed loops where the outline closes inside the grid). Paint-target markers follow the
// outline of their zone this way.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace content {

struct Polyline {
  std::vector<glm::vec2> points;
  bool closed = false;
};

// The zero level of SDF over BOX (xmin, ymin, xmax, ymax) sampled every CELL units; loops that
// are shorter than MINLENGTH are dropped.
std::vector<Polyline> ContourOf(const std::function<float(glm::vec2)>& sdf, glm::vec4 box,
                                float cell, float minLength = 0.0f);

// Resamples a polyline at equal spacing (about SPACING apart), keeping its ends.
Polyline Resample(const Polyline& line, float spacing);

}  // namespace content
