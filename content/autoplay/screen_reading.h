// What the autoplay bot reads off the screen, the way a player would: whether an object is shown,
// the names an order card asks for, and where to put the finger on an object's screen rectangle.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gs {
class Object;
}

namespace content {

// The object exists, is not being destroyed and is active with all its parents.
bool Shown(const gs::Object* object);

// The names an order text asks for: the text (rich-text tags stripped) after PREFIX, split at
// commas and trimmed. "PICK: Red,Blue" with prefix "PICK: " gives {"Red", "Blue"}.
std::vector<std::string> OrderedNames(const std::string& text, const std::string& prefix);

// The centre of a screen rectangle (min x, min y, max x, max y).
glm::vec2 CentreOf(const glm::vec4& rect);

}  // namespace content
