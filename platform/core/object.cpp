// Scene object behaviour: activation, children look-up and component attachment.
#include "platform/core/object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

namespace gs {

Object::Object(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _transform(*this) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("object '" + _name + "': layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  _layer = layer;
}

// One inactive ancestor is enough to make the whole subtree inactive, whatever the objects' own
// flags say.
bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->_parent)
    if (!o->_activeSelf) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActivation();
}

// Descends one path segment per pass, taking the first direct child that matches and never
// backtracking. For "a/b", slash is 1, so part is "a" and dropping 2 characters leaves "b", which
// ends the loop. An empty path gives null; "a/" finds the same child as "a".
Object* Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : at->_children)
      if (c->_name == part && !c->_destroyed) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Object*>(at);
}

void Object::RemoveComponent(Component& c) {
  _engine->Destroy(c);
}

bool Object::Live() const {
  if (_isTemplate || _destroyed) return false;
  return _engine->scenes().IsLive(_scene);
}

void Object::Attach(std::unique_ptr<Component> c) {
  // Taken before the move below leaves c null.
  Component& ref = *c;
  ref._owner = this;
  _components.push_back(std::move(c));
  _engine->Register(ref);
  _engine->RefreshComponent(ref);
}

void Object::RefreshActivation() {
  // Hooks may change the hierarchy: work on snapshots.
  for (std::size_t i = 0; i < _components.size(); ++i) _engine->RefreshComponent(*_components[i]);
  std::vector<Object*> children = _children;
  // A hook may have destroyed or reparented a child since the copy was made, so both are checked
  // again.
  for (Object* child : children)
    if (!child->_destroyed && child->_parent == this) child->RefreshActivation();
}

void Object::SetSceneRecursive(int scene) {
  _scene = scene;
  for (Object* c : _children) c->SetSceneRecursive(scene);
}

void Object::OnParentChanged() {
  // An object left without a parent keeps its last scene.
  if (_parent && !_isTemplate) SetSceneRecursive(_parent->_scene);
  RefreshActivation();
}

}  // namespace gs
