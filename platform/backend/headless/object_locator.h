// Finds where a named, active scene object is on screen: interface elements by their screen
// rectangle, 3D objects by projecting their mesh bounds (or their position) through the main
// camera. Scripts and the autoplay bot aim the pointer with it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace gs {

class Engine;
class Object;
struct Mesh;

// A mesh's bounds as last measured, for callers that locate the same large mesh every frame
// (the bot follows the hair while it sprays): measured again only when the mesh or its version
// changes.
struct MeshBoundsMemo {
  std::weak_ptr<const Mesh> mesh;
  std::uint64_t version = 0;
  glm::vec3 lo{0.0f};
  glm::vec3 hi{0.0f};
};

std::optional<glm::vec4> ScreenRectOfObject(const Object& object);
std::optional<glm::vec4> ScreenRectOfObject(const Object& object, MeshBoundsMemo& memo);
// NAME is an object's name, or "parent/child" (a path below the first active object called
// parent) where several objects share a name: "lensTray/Blue" is the lens, not the paint colour.
std::optional<glm::vec4> LocateObjectOnScreen(Engine& engine, const std::string& name);

}  // namespace gs
