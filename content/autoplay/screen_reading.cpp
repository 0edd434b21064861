// What the autoplay bot reads off the screen.
#include "content/autoplay/screen_reading.h"

#include <algorithm>
#include <cctype>

#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace content {
namespace {

std::string Trim(std::string s) {
  // std::isspace is undefined for negative values, so each byte is taken as an unsigned char.
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // base() of the reverse match points just past the last non-space, so only the tail is erased; a
  // blank string is already empty here.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

}  // namespace

bool Shown(const gs::Object* object) {
  return object && !object->IsDestroyed() && object->activeInHierarchy();
}

std::vector<std::string> OrderedNames(const std::string& text, const std::string& prefix) {
  std::string rest = gs::StripRichText(text);
  // A prefix that is not at the very start is left in, and the whole text is split.
  if (!prefix.empty() && rest.rfind(prefix, 0) == 0) rest = rest.substr(prefix.size());
  std::vector<std::string> out;
  std::size_t start = 0;
  // The <= admits start == size after a trailing comma: "Red," leaves start at 4, where substr
  // gives an empty part that is dropped.
  while (start <= rest.size()) {
    std::size_t comma = rest.find(',', start);
    std::string part =
        Trim(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

glm::vec2 CentreOf(const glm::vec4& rect) {
  return {(rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f};
}

}  // namespace content
