// The engine: owns the scene objects, runs the frame and holds the per-run services.
//
// One frame, in this fixed order (Engine::Frame):
//  1. the backend's input for this frame becomes current (Input);
//  2. scene loading advances one step; a scene whose load is done and allowed to activate
//     replaces the open scenes, and its Awake/OnEnable hooks all run;
//  3. Start hooks of components not yet started (in creation order);
//  4. Update hooks (in creation order);
//  5. timed routines whose wait is over, then delayed and repeating calls;
//  6. tweens;
//  7. the camera rig;
//  8. painting;
//  9. render; then objects destroyed this frame (and delayed destructions now due) are removed.
// Services attach their work to steps 1 and 6-9 with AddFrameStep. Time advances before step 1:
// frame 1 runs at time 0, frame n at the sum of the first n-1 frame lengths.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/walk_list.h"

namespace gs {

// Where services hook into the frame. Input runs right after the input of the frame becomes
// current (pointer events of the interface are dispatched there), the others as numbered above.
enum class FrameStep { Input = 1, Tweens = 6, Camera = 7, Paint = 8, Render = 9 };

// What the engine is running at this moment, for tools that put the cost of work (time,
// allocations) down to the steps of the frame. Outside is anything between frames: the backend,
// scripts, bots.
enum class FramePhase {
  Outside,
  Input,
  Scenes,
  Starts,
  Updates,
  Routines,
  Invokes,
  Tweens,
  Camera,
  Paint,
  Render,
  Cleanup
};
const char* FramePhaseName(FramePhase phase);

struct EngineConfig {
  std::uint64_t seed = 1;
  int screenWidth = 540;
  int screenHeight = 960;
};

// Base of per-engine services reached through Engine::Service<T>().
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class SceneManager;

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run (the most recently made one that is still alive).
  static Engine& Current();
  static bool HasCurrent();

  // ---- objects
  // Creates an active object in the scene being built, or else the active scene.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Creates a template: an object tree outside every scene that hooks never reach; Instantiate
  // clones it (components with their design-time values) into the active scene.
  Object& CreateTemplate(std::string name);
  Object& Instantiate(Object& original, Object* parent = nullptr);
  Object& Instantiate(Object& original, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);
  // Destroys now (hooks OnDisable at once, OnDestroy and removal at frame end) or after a delay.
  void Destroy(Object& object, double delay = 0);
  void Destroy(Component& component);
  void DestroyImmediate(Object& object);
  // Keeps the (root) object alive when scenes are replaced.
  void DontDestroyOnLoad(Object& object);

  Object* Find(std::string_view name) const;  // active objects only
  // The first object of that name in a live scene, active or not: one a caller can hold (see
  // Object::Weak) and check for being shown each frame instead of searching again.
  Object* FindEvenInactive(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;  // active objects only
  // The first active object tagged TAG for which PRED(object) holds, in creation order.
  template <class Pred>
  Object* FindWithTag(std::string_view tag, Pred&& pred) const {
    for (const auto& o : _objects)
      if (o->_tag == tag && !o->_destroyed && o->Live() && o->activeInHierarchy() && pred(*o))
        return o.get();
    return nullptr;
  }
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : _objects) {
      if (o->_destroyed || !o->Live() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
      if (o->_destroyed || !o->Live() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // Calls F(T&) for each component of type T on the (active) objects, in the order of
  // FindObjectsOfType, without making a list.
  template <class T, class F>
  void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
    for (const auto& o : _objects) {
      if (o->_destroyed || !o->Live() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) f(*t);
    }
  }
  // Every object that is not a template or destroyed, in creation order.
  std::vector<Object*> Objects() const;

  // ---- the frame
  void Frame(const InputState& input, double dt) {
    AdvanceClock(dt);
    RunFrame(input);
  }
  // The two halves of Frame, for backends that fill the input once the frame's time is known.
  void AdvanceClock(double dt);
  void RunFrame(const InputState& input);
  double time() const { return _time; }
  float deltaTime() const { return _delta; }
  long long frameCount() const { return _frame; }
  const InputState& input() const { return _input; }
  FramePhase phase() const { return _phase; }

  using StepId = std::uint64_t;
  StepId AddFrameStep(FrameStep step, std::function<void()> work);
  void RemoveFrameStep(StepId id);

  // ---- screen, randomness, services
  int screenWidth() const { return _screenWidth; }
  int screenHeight() const { return _screenHeight; }
  void SetScreenSize(int width, int height);
  Random& random() { return _random; }
  // The run's seed (--seed), for generators of their own that must follow it.
  std::uint64_t seed() const { return _seed; }

  template <class T>
  T& Service() {
    auto key = std::type_index(typeid(T));
    auto it = _services.find(key);
    if (it == _services.end()) {
      auto service = std::make_unique<T>(*this);
      T& ref = *service;
      _serviceOrder.push_back(key);
      _services.emplace(key, std::move(service));
      return ref;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() const {
    auto it = _services.find(std::type_index(typeid(T)));
    return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  SceneManager& scenes() { return *_scenes; }

  // ---- faults that stop the game
  // A fault is an error after which the game cannot be played on: a scene that cannot be built
  // or throws while it is built, a component hook or routine that throws, a data asset that
  // cannot be read, a data folder that cannot hold the player's files, a picture that cannot be
  // written. Fail writes MESSAGE (naming the file and field) to the log as an error and a
  // {"event":"fault","message":...} trace line; the first fault of a run is kept. The frame
  // order goes on as before: the backend looks after each frame and ends a headless run (exit
  // code 3) or shows the message in the window.
  void Fail(std::string_view message);
  // Fail on the current engine; only the log line when no engine runs.
  static void FailCurrent(std::string_view message);
  bool failed() const { return !_fault.empty(); }
  const std::string& fault() const { return _fault; }

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  Object& NewObject(std::string name, int scene, bool isTemplate);
  Object& InstantiateAt(Object& original, Object* parent, const glm::vec3& position,
                        const glm::quat& rotation, bool worldPose);
  Object& CloneTree(Object& original, Object* parent, CloneMap& map, int scene, bool isTemplate);
  void Register(Component& c);
  // The walks of the frame that visit components, as bits of Component::_walks.
  static constexpr std::uint8_t kUpdateWalk = 1, kRoutineWalk = 2, kInvokeWalk = 4;
  // Puts C on the list of WALK (once).
  void JoinWalk(Component& c, std::uint8_t walk);
  // Takes C off every walk list it is on.
  void LeaveWalks(Component& c);
  // Runs Awake/OnEnable/OnDisable so the component's state matches its object and flag.
  void RefreshComponent(Component& c);
  template <class F>
  void CallHook(Component& c, const char* hook, F&& f);
  void MarkDestroyed(Object& o);
  void FinishDestroy(Object& o);
  void RemoveDestroyed();
  void RunStarts();
  void RunSteps(FrameStep from, FrameStep to);
  // Destroys every object of one scene (onlyScene >= 0) or of every scene but keepScene.
  void UnloadScenesExcept(int keepScene, int onlyScene = -1);
  void ActivateScene(int scene);

  double _time = 0;
  float _delta = 0;
  FramePhase _phase = FramePhase::Outside;
  long long _frame = 0;
  InputState _input;
  int _screenWidth;
  int _screenHeight;
  Random _random;
  std::uint64_t _seed = 1;

  std::vector<std::shared_ptr<Object>> _objects;
  // The components each walk of the frame visits, in creation order: started ones whose Update
  // is their own (a component is dropped after its first Update turns out to be the empty one),
  // ones holding timed routines, ones holding delayed calls.
  WalkList _updateWalk;
  WalkList _routineWalk;
  WalkList _invokeWalk;
  std::vector<Component*> _pendingStart;
  std::vector<Object*> _destroyedThisFrame;
  struct DelayedDestroy {
    std::weak_ptr<Object> object;
    double due;
  };
  std::vector<DelayedDestroy> _delayedDestroy;
  std::uint64_t _nextOrder = 0;
  bool _componentsDirty = false;

  int _buildScene = -1;   // scene that new objects go into while a builder runs
  int _activeScene = -1;  // scene new objects go into otherwise

  struct Step {
    StepId id;
    FrameStep step;
    std::shared_ptr<const std::function<void()>> work;
  };
  std::vector<Step> _steps;
  StepId _nextStep = 0;

  std::map<std::type_index, std::unique_ptr<EngineService>> _services;
  std::vector<std::type_index> _serviceOrder;
  std::unique_ptr<SceneManager> _scenes;
  Engine* _previous = nullptr;
  std::string _fault;
};

}  // namespace gs
