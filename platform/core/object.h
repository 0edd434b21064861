// Scene objects: a name, tag, layer, active flag, a transform, ordered children and components.
// Objects are owned by the engine; references to them are plain pointers that stay valid until
// the end of the frame in which the object is destroyed (IsDestroyed() tells).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace gs {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  // Layer 0..31; ray casts filter by a mask of layers.
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Object* parent() const { return _parent; }
  const std::vector<Object*>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Object* GetChild(int i) const { return _children.at(static_cast<std::size_t>(i)); }
  // First direct child with this name, or a path "a/b/c" of such children.
  Object* FindChild(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
  }
  // The first component of type T for which PRED(component) holds; makes no list.
  template <class T, class Pred>
  T* GetComponentWhere(Pred&& pred) const {
    for (const auto& c : _components)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->_destroyed && pred(*t)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->_destroyed) out.push_back(t);
    return out;
  }
  // First component of type T on this object or its children, depth first; inactive children
  // are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !_isTemplate) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Object* child : _children) {
      if (!includeInactive && !child->_activeSelf) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // Destroys one component (at frame end).
  void RemoveComponent(Component& c);

  bool IsDestroyed() const { return _destroyed; }
  bool IsTemplate() const { return _isTemplate; }
  int sceneHandle() const { return _scene; }
  Engine& engine() const { return *_engine; }
  std::weak_ptr<Object> Weak() { return weak_from_this(); }

 private:
  friend class Engine;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeSelf) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Object* child : _children) child->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> c);
  // Takes the new parent's scene and brings activation in line.
  void OnParentChanged();
  void SetSceneRecursive(int scene);
  // Whether hooks may run for this object: in a live scene, not a template, not destroyed.
  bool Live() const;
  // Brings every component's on/off state in line with the hierarchy (runs
  // Awake/OnEnable/OnDisable).
  void RefreshActivation();

  Engine* _engine;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _isTemplate = false;
  int _scene = -1;
  Transform _transform;
  Object* _parent = nullptr;
  std::vector<Object*> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace gs
