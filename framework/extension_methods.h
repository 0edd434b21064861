// ExtensionMethods: the framework's small operations on platform objects. This header holds the
// text helper; the scene-loader helper is in framework/scenes/scene_loader_extensions.h and the
// event-trigger helpers are in framework/scenes/event_trigger_extensions.h (same namespace).
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace quorvel::ExtensionMethods {

// Wraps TEXT in the text widgets' rich-text colour tag: "<color=#RRGGBBAA>text</color>". Each
// channel of COLOR (red, green, blue, alpha, nominally 0..1) becomes value x 255 rounded to the
// nearest integer, halves to the even neighbour, clamped to 0..255, as two upper-case hex digits.
std::string WithColor(std::string_view text, const glm::vec4& color);

}  // namespace quorvel::ExtensionMethods
