// The autoplay bot's zig-zag sweep of the finger over a screen box, the way a person fills an
// area: rows from the top down, each crossed in a set time, left to right and back; every other
// pass runs between the rows of the one before.
#pragma once

#include <glm/glm.hpp>

namespace content {

struct Sweep {
  int rows = 7;
  double rowTime = 0.3;    // seconds to cross the box once
  float inset = 0.06f;     // share of the box left out at each side
  float firstRow = 0.0f;   // where the first row lies, in rows below the top
  float passShift = 0.5f;  // how far every other pass lies below the one before, in rows

  double PassTime() const { return rows * rowTime; }
  // The number of whole passes T seconds into the sweep.
  int PassAt(double t) const { return static_cast<int>(t / PassTime()); }
  // Where the finger is T seconds into the sweep over RECT (min x, min y, max x, max y).
  glm::vec2 PointAt(const glm::vec4& rect, double t) const;
};

}  // namespace content
