// Finds where a named, active scene object is on screen: interface elements by their screen
// rectangle, 3D objects by projecting their mesh bounds (or their position) through the main
// camera. Scripts and the autoplay bot aim the pointer with it.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace gs {

class Engine;
class Object;

std::optional<glm::vec4> ScreenRectOfObject(const Object& object);
std::optional<glm::vec4> LocateObjectOnScreen(Engine& engine, const std::string& name);

// Interface elements register how to find their rectangle (the interface system installs it).
using UiRectFinder = std::function<std::optional<glm::vec4>(const Object&)>;
void SetUiRectFinder(UiRectFinder finder);

}  // namespace gs
