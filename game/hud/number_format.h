// How the HUD writes its counters: the integer part, truncated toward zero, with no digit grouping.
#pragma once

#include <cmath>
#include <string>

namespace glam {

inline std::string WholeNumber(float value) {
  return std::to_string(static_cast<long long>(std::trunc(value)));
}

}  // namespace glam
