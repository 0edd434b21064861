// The rich-text colour tag.
#include "framework/extension_methods.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ExtensionMethods {
namespace {
int Channel(float value) {
  if (std::isnan(value)) return 0;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  double scaled = std::nearbyint(static_cast<double>(value) * 255.0);
  return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}
}  // namespace

std::string WithColor(std::string_view text, const glm::vec4& color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<color=#";
  for (int i = 0; i < 4; ++i) {
    int c = Channel(color[i]);
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  out += '>';
  out += text;
  out += "</color>";
  return out;
}

}  // namespace quorvel::ExtensionMethods
