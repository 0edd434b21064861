// Measuring the nesting of JSON text without parsing it.
#include "platform/services/json_depth.h"

namespace gs {

// Scans the text once with a running depth and the deepest depth seen, without recursion.
int JsonNestingDepth(std::string_view text, int limit, std::size_t* at) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape covers one character, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) {
        if (at) *at = i;
        return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closer with nothing open is ignored, so "]][" measures 1.
      --depth;
    }
  }
  return deepest;
}

}  // namespace gs
