// Finds where a named, active scene object is on screen: interface elements by their screen
// rectangle, 3D objects by projecting their mesh bounds (or their position) through the main
// camera. Scripts and the autoplay bot aim the pointer with it.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace gs {

class Engine;
class Object;

std::optional<glm::vec4> ScreenRectOfObject(const Object& object);
// NAME is an object's name, or "parent/child" (a path below the first active object called
// parent) where several objects share a name: "lensTray/Blue" is the lens, not the paint colour.
std::optional<glm::vec4> LocateObjectOnScreen(Engine& engine, const std::string& name);

}  // namespace gs
