// Components: behaviour attached to a scene object, with the hooks the engine calls.
//
// Hooks, in the order they can run for one component:
//  Awake      on creation: when its object is first active in a live scene (for a newly loaded
//             scene, all Awake/OnEnable hooks of the scene run before any Start);
//  OnEnable   each time it becomes enabled while its object is active in the hierarchy;
//  Start      once, in step 3 of the first frame in which it is enabled, before its first Update;
//  Update     every frame (step 4) while enabled and active, in component creation order;
//  OnDisable  each time it stops being enabled-and-active (also before destruction);
//  OnDestroy  when it is destroyed (at frame end for Destroy, at once for DestroyImmediate).
// Disabling a component stops its timed routines; destroying it also cancels its delayed calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"

namespace gs {

class Object;
class Transform;
class Engine;
class Component;

// Maps the objects and components of a template to those of its clone.
class CloneMap {
 public:
  Object* Map(Object* o) const;
  const Object* Map(const Object* o) const { return Map(const_cast<Object*>(o)); }
  template <class T>
  T* Map(T* c) const {
    if (!c) return nullptr;
    auto it = _components.find(static_cast<const Component*>(c));
    return it == _components.end() ? c : static_cast<T*>(it->second);
  }
  void Add(const Object* from, Object* to) { _objects[from] = to; }
  void Add(const Component* from, Component* to) { _components[from] = to; }

 private:
  std::unordered_map<const Object*, Object*> _objects;
  std::unordered_map<const Component*, Component*> _components;
};

using RoutineId = std::uint64_t;

class Component {
 public:
  Component() = default;
  // Copies design-time state only: the enabled flag (derived classes copy their own fields).
  Component(const Component& other) : _enabled(other._enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& gameObject() const { return *_owner; }
  Transform& transform() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Takes ownership of a started routine; it is resumed every frame until it finishes.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  // Calls the method NAME (see CallMethod) once after DELAY seconds.
  void Invoke(std::string name, double delay);
  // Calls NAME after FIRST seconds, then every INTERVAL seconds.
  void InvokeRepeating(std::string name, double first, double interval);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // Runs the method called NAME; returns false if this component has none by that name.
  virtual bool CallMethod(std::string_view name);

  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a template is cloned, points references into the template at the clone's parts.
  virtual void RemapReferences(const CloneMap& map);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine asks each started component for its Update once; one that has none of its own
  // lands here and is not asked again (an override must not call this one).
  virtual void Update() { _noUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Engine;

  struct RunningRoutine {
    RoutineId id;
    Routine routine;
    bool stopped;
  };
  struct DelayedCall {
    std::string name;
    double due;
    double interval;  // < 0: once
    long long setFrame;
  };

  void StepRoutines(double now, long long frame);
  void StepInvokes(double now, long long frame);
  void PurgeStopped();

  Object* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _on = false;  // OnEnable has run without a matching OnDisable
  bool _started = false;
  bool _destroyed = false;
  bool _noUpdate = false;   // its Update is the empty one above
  std::uint8_t _walks = 0;  // the engine's walk lists it is on (Engine::kUpdateWalk, ...)
  std::uint64_t _order = 0;
  std::vector<RunningRoutine> _routines;
  std::vector<DelayedCall> _invokes;
  std::vector<std::string> _dueNames;  // scratch of StepInvokes, kept for its strings' memory
  RoutineId _nextRoutine = 0;
  bool _steppingRoutines = false;
};

// Base for concrete components: gives them cloning by copy.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// What dynamic_cast<T*>(COMPONENT) gives, remembered for each type of component met (per thread):
// the look-ups that run over every object each frame then cost a probe of a small table instead
// of a walk of the component's class tree comparing type names. The answer depends only on the
// component's own type, and a found T is reached by a plain cast from its Component part.
namespace component_cast {
struct Seen {
  const std::type_info* type = nullptr;
  bool isT = false;
};
inline constexpr std::size_t kSlots = 128;
}  // namespace component_cast

template <class T>
T* ComponentAs(Component* component) {
  if constexpr (!requires(Component * c) { static_cast<T*>(c); }) {
    return dynamic_cast<T*>(component);  // not below Component, or a virtual base of it
  } else {
    if (!component) return nullptr;
    thread_local component_cast::Seen seen[component_cast::kSlots];
    const std::type_info* type = &typeid(*component);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % component_cast::kSlots;
    for (std::size_t probe = 0; probe < component_cast::kSlots; ++probe) {
      component_cast::Seen& slot = seen[at];
      if (slot.type == type) return slot.isT ? static_cast<T*>(component) : nullptr;
      if (!slot.type) {
        T* cast = dynamic_cast<T*>(component);
        slot = {type, cast != nullptr};
        return cast;
      }
      at = (at + 1) % component_cast::kSlots;
    }
    return dynamic_cast<T*>(component);
  }
}

}  // namespace gs
