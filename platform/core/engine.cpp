// The engine's object store and the fixed frame order.
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/utf8.h"

namespace gs {
namespace {
// Holds the objects in creation order and takes their components through creation, frames and
// destruction. New components get a rising order number, RefreshComponent decides when Awake,
// OnEnable and OnDisable run, and RunStarts puts started ones on the update walk. AdvanceClock
// moves time and RunFrame does the work, so the clock must be advanced before each frame.
// Destruction has two stages: MarkDestroyed runs OnDisable, and FinishDestroy runs OnDestroy and
// unlinks the object. The engine in gCurrent is the one that static facades such as Time and
// Screen read.
Engine* gCurrent = nullptr;
// Time is a running sum of frame lengths and picks up rounding errors: ten steps of 0.1 give
// slightly less than 1.0. The tolerance keeps a deadline at 1.0 from slipping by a frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Engine::Engine(EngineConfig config)
    : _screenWidth(config.screenWidth),
      _screenHeight(config.screenHeight),
      _random(config.seed),
      _seed(config.seed),
      _scenes(std::make_unique<SceneManager>(*this)),
      _previous(gCurrent) {
  gCurrent = this;
  Trace::SetTimeSource([this] { return std::make_pair(_time, _frame); });
}

Engine::~Engine() {
  // Objects go first (their OnDestroy hooks may still use services), then services, newest first.
  for (auto& o : std::vector<std::shared_ptr<Object>>(_objects))
    if (!o->_parent && !o->_destroyed) MarkDestroyed(*o);
  RemoveDestroyed();
  _objects.clear();
  for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services.erase(*it);
  _scenes.reset();
  // Restored only after objects, services and scenes are gone, so that their destructors still
  // find this engine through Current(). Nested engines must therefore be destroyed in the reverse
  // order of their creation.
  gCurrent = _previous;
  if (gCurrent) {
    Engine* e = gCurrent;
    Trace::SetTimeSource([e] { return std::make_pair(e->_time, e->_frame); });
  } else {
    Trace::SetTimeSource(nullptr);
  }
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}
bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

void Engine::Fail(std::string_view message) {
  std::string text = message.empty() ? std::string("an unnamed fault") : std::string(message);
  Log::Error(text);
  // The first fault is the one kept and traced; later ones are only logged. Replacing an empty
  // message above matters here, because an empty _fault means that nothing has failed.
  if (!_fault.empty()) return;
  _fault = ValidUtf8(text);
  Trace::Emit("fault", {{"message", _fault}});
}

void Engine::FailCurrent(std::string_view message) {
  if (gCurrent)
    gCurrent->Fail(message);
  else
    Log::Error(message);
}

// Runs a hook and turns a std::exception into a recorded fault naming the hook and the object, so
// that one failing component does not break off the walk or destruction in progress.
template <class F>
void Engine::CallHook(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Fail(std::string(hook) + " of a component on '" + c.gameObject().name() +
         "' failed: " + e.what());
  }
}

Object& Engine::NewObject(std::string name, int scene, bool isTemplate) {
  auto o = std::make_shared<Object>(*this, std::move(name));
  o->_scene = scene;
  o->_isTemplate = isTemplate;
  _objects.push_back(o);
  return *o;
}

Object& Engine::CreateObject(std::string name, Object* parent) {
  // A child joins its parent's scene. A root made here goes to the scene under construction if
  // there is one, else to the active scene; a negative _buildScene means none.
  int scene = parent ? parent->_scene : (_buildScene >= 0 ? _buildScene : _activeScene);
  Object& o = NewObject(std::move(name), scene, parent && parent->_isTemplate);
  if (parent) {
    o._parent = parent;
    parent->_children.push_back(&o);
  }
  return o;
}

Object& Engine::CreateTemplate(std::string name) {
  return NewObject(std::move(name), SceneManager::kTemplateScene, true);
}

// Copies the tree depth first without running a hook or giving out order numbers, and records each
// pair in MAP. The caller must then remap, register and refresh the result. Parts already
// destroyed but not yet removed are left out.
Object& Engine::CloneTree(Object& original, Object* parent, CloneMap& map, int scene,
                          bool isTemplate) {
  Object& copy = NewObject(original._name, scene, isTemplate);
  copy._tag = original._tag;
  copy._layer = original._layer;
  copy._activeSelf = original._activeSelf;
  copy._transform._localPosition = original._transform._localPosition;
  copy._transform._localRotation = original._transform._localRotation;
  copy._transform._localScale = original._transform._localScale;
  if (parent) {
    copy._parent = parent;
    parent->_children.push_back(&copy);
  }
  map.Add(&original, &copy);
  for (const auto& c : original._components) {
    if (c->_destroyed) continue;
    auto clone = c->Clone();
    clone->_owner = &copy;
    map.Add(c.get(), clone.get());
    copy._components.push_back(std::move(clone));
  }
  for (Object* child : std::vector<Object*>(original._children))
    if (!child->_destroyed) CloneTree(*child, &copy, map, scene, isTemplate);
  return copy;
}

Object& Engine::Instantiate(Object& original, Object* parent) {
  return InstantiateAt(original, parent, original.transform().localPosition(),
                       original.transform().localRotation(), false);
}

Object& Engine::Instantiate(Object& original, const glm::vec3& position, const glm::quat& rotation,
                            Object* parent) {
  return InstantiateAt(original, parent, position, rotation, true);
}

Object& Engine::InstantiateAt(Object& original, Object* parent, const glm::vec3& position,
                              const glm::quat& rotation, bool worldPose) {
  CloneMap map;
  int scene = parent ? parent->_scene : (_buildScene >= 0 ? _buildScene : _activeScene);
  bool asTemplate = parent && parent->_isTemplate;
  // Cloned without a parent and attached afterwards: if PARENT lies inside ORIGINAL, an early link
  // would make the copy one of the children still to be cloned.
  Object& root = CloneTree(original, nullptr, map, scene, asTemplate);
  if (parent) {
    root._parent = parent;
    parent->_children.push_back(&root);
  }
  if (worldPose) {
    root._transform.SetPosition(position);
    root._transform.SetRotation(rotation);
  } else {
    root._transform._localPosition = position;
    root._transform._localRotation = rotation;
  }
  // Fix up references inside the tree, then register in tree order and run hooks.
  std::vector<Object*> stack{&root};
  std::vector<Component*> added;
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->_components) added.push_back(c.get());
    // Children are pushed last to first so that they pop in order: a root with children A and B,
    // where A has a child C, gives root, A, C, B.
    for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(*it);
  }
  // Three separate passes: references must point into the clone before a hook can follow them, and
  // order numbers must exist before RefreshActivation can lead to a component joining a walk.
  for (Component* c : added) c->RemapReferences(map);
  for (Component* c : added) Register(*c);
  root.RefreshActivation();
  return root;
}

void Engine::Register(Component& c) {
  c._order = ++_nextOrder;
}

// The bit in _walks mirrors membership, which keeps a component from being listed twice however
// often it starts routines or calls. Inserting by order number gives a late joiner its place by
// creation, not the end of the list.
void Engine::JoinWalk(Component& c, std::uint8_t walk) {
  if (c._walks & walk) return;
  c._walks |= walk;
  WalkList& list = walk == kUpdateWalk    ? _updateWalk
                   : walk == kRoutineWalk ? _routineWalk
                                          : _invokeWalk;
  list.Insert(&c, c._order);
}

// The walk lists hold plain pointers, so this must run before a component is freed.
void Engine::LeaveWalks(Component& c) {
  if (c._walks & kUpdateWalk) _updateWalk.Remove(&c, c._order);
  if (c._walks & kRoutineWalk) _routineWalk.Remove(&c, c._order);
  if (c._walks & kInvokeWalk) _invokeWalk.Remove(&c, c._order);
  c._walks = 0;
}

void Engine::RefreshComponent(Component& c) {
  Object& o = *c._owner;
  if (c._destroyed) return;
  bool live = o.Live();
  bool active = live && o.activeInHierarchy();
  if (active && !c._awoken) {
    c._awoken = true;
    CallHook(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed or deactivated its own object, so the state is read again before
    // OnEnable.
    if (c._destroyed || o._destroyed) return;
    active = o.Live() && o.activeInHierarchy();
  }
  bool shouldBeOn = active && c._enabled;
  if (shouldBeOn && !c._on) {
    // Set before the hook, so that a component disabling itself inside OnEnable is seen as on and
    // gets its OnDisable.
    c._on = true;
    // A component switched off and on again before its Start is queued twice; RunStarts drops the
    // second entry.
    if (!c._started) _pendingStart.push_back(&c);
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!shouldBeOn && c._on) {
    c._on = false;
    c.StopAllRoutines();
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::Destroy(Object& object, double delay) {
  if (object._destroyed) return;
  if (delay > 0) {
    // The weak reference neither keeps the object alive nor dangles if it is destroyed sooner;
    // RunFrame checks the deadline in its cleanup.
    _delayedDestroy.push_back({object.weak_from_this(), _time + delay});
    return;
  }
  MarkDestroyed(object);
  // OnDisable has run by now, while OnDestroy and removal wait for the end of the frame, so a walk
  // in progress can still hold pointers to the object's components.
  _destroyedThisFrame.push_back(&object);
}

void Engine::Destroy(Component& c) {
  if (c._destroyed) return;
  if (c._on) {
    c._on = false;
    c.StopAllRoutines();
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
  c._destroyed = true;
  c.CancelInvoke();
  // The component is only flagged here, as it may itself be running this call. RemoveDestroyed
  // looks for such components when the dirty flag is set.
  _componentsDirty = true;
}

void Engine::DestroyImmediate(Object& object) {
  if (!object._destroyed) MarkDestroyed(object);
  FinishDestroy(object);
}

void Engine::MarkDestroyed(Object& o) {
  // Children first see OnDisable, then the object itself is marked.
  for (Object* child : std::vector<Object*>(o._children))
    if (!child->_destroyed) MarkDestroyed(*child);
  // Indexing rather than iterators: OnDisable may add components, which can move the vector.
  for (std::size_t i = 0; i < o._components.size(); ++i) {
    Component& c = *o._components[i];
    if (c._on) {
      c._on = false;
      c.StopAllRoutines();
      CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    c.CancelInvoke();
  }
  o._destroyed = true;
  _componentsDirty = true;
}

void Engine::FinishDestroy(Object& o) {
  // Erasing the entry in _objects below may drop the last other owner, and O is still in use until
  // then.
  auto keepAlive = o.shared_from_this();
  for (Object* child : std::vector<Object*>(o._children)) FinishDestroy(*child);
  for (auto& c : o._components) {
    if (c->_awoken) CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
    c->_destroyed = true;
    LeaveWalks(*c);
    // The slot is emptied, not erased, because this can happen inside RunStarts, which goes
    // through the list by index.
    std::replace(_pendingStart.begin(), _pendingStart.end(), c.get(),
                 static_cast<Component*>(nullptr));
  }
  if (o._parent) {
    auto& siblings = o._parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    o._parent = nullptr;
  }
  o._children.clear();
  std::replace(_destroyedThisFrame.begin(), _destroyedThisFrame.end(), &o,
               static_cast<Object*>(nullptr));
  _objects.erase(std::remove(_objects.begin(), _objects.end(), keepAlive), _objects.end());
  _componentsDirty = true;
}

void Engine::RemoveDestroyed() {
  // Components destroyed on their own (which marks the lists dirty): most frames have none, and
  // then the objects are not walked.
  if (_componentsDirty)
    for (auto& o : _objects) {
      if (o->_destroyed) continue;
      auto& list = o->_components;
      for (auto& c : list)
        if (c->_destroyed) {
          if (c->_awoken) CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
          LeaveWalks(*c);
          std::replace(_pendingStart.begin(), _pendingStart.end(), c.get(),
                       static_cast<Component*>(nullptr));
        }
      std::erase_if(list, [](const std::unique_ptr<Component>& c) { return c->_destroyed; });
    }
  // An OnDestroy hook may destroy further objects, which land in the emptied list; the loop
  // repeats until a round adds none.
  while (!_destroyedThisFrame.empty()) {
    auto batch = std::move(_destroyedThisFrame);
    _destroyedThisFrame.clear();
    for (Object* o : batch)
      if (o) FinishDestroy(*o);
  }
  if (_componentsDirty) {
    _updateWalk.CloseHoles();
    _routineWalk.CloseHoles();
    _invokeWalk.CloseHoles();
    std::erase(_pendingStart, nullptr);
    _componentsDirty = false;
  }
}

void Engine::DontDestroyOnLoad(Object& object) {
  Object* root = &object;
  while (root->_parent) root = root->_parent;
  root->SetSceneRecursive(SceneManager::kKeptScene);
  root->RefreshActivation();
}

Object* Engine::Find(std::string_view name) const {
  for (const auto& o : _objects)
    if (o->_name == name && !o->_destroyed && o->Live() && o->activeInHierarchy()) return o.get();
  return nullptr;
}

Object* Engine::FindEvenInactive(std::string_view name) const {
  for (const auto& o : _objects)
    if (o->_name == name && !o->_destroyed && o->Live()) return o.get();
  return nullptr;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : _objects)
    if (o->_tag == tag && !o->_destroyed && o->Live() && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : _objects)
    if (o->_tag == tag && !o->_destroyed && o->Live() && o->activeInHierarchy())
      out.push_back(o.get());
  return out;
}

std::vector<Object*> Engine::Objects() const {
  std::vector<Object*> out;
  for (const auto& o : _objects)
    if (!o->_destroyed && !o->_isTemplate) out.push_back(o.get());
  return out;
}

void Engine::SetScreenSize(int width, int height) {
  // At least one pixel, so that the aspect ratio and the screen conversions of Camera do not
  // divide by zero.
  _screenWidth = std::max(1, width);
  _screenHeight = std::max(1, height);
}

Engine::StepId Engine::AddFrameStep(FrameStep step, std::function<void()> work) {
  StepId id = ++_nextStep;
  Step s{id, step, std::make_shared<const std::function<void()>>(std::move(work))};
  // upper_bound places the new entry after those of the same step, so equal steps run in the order
  // they were added: adding Camera to the list Camera, Render gives Camera, Camera, Render with
  // the new one second.
  auto pos = std::upper_bound(_steps.begin(), _steps.end(), s, [](const Step& a, const Step& b) {
    return static_cast<int>(a.step) < static_cast<int>(b.step);
  });
  _steps.insert(pos, std::move(s));
  return id;
}

void Engine::RemoveFrameStep(StepId id) {
  std::erase_if(_steps, [id](const Step& s) { return s.id == id; });
}

void Engine::RunStarts() {
  // Components enabled during a Start hook start in this same pass.
  for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i];
    if (!c || c->_started || c->_destroyed) continue;
    if (!c->_on) continue;  // starts once it is enabled
    c->_started = true;
    _pendingStart[i] = nullptr;
    // Joining here lets the first Update follow in the same frame. Whether the component has an
    // Update of its own shows only then, when the base version sets _noUpdate.
    if (!c->_noUpdate) JoinWalk(*c, kUpdateWalk);
    CallHook(*c, "Start", [&] { c->Start(); });
  }
  std::erase(_pendingStart, nullptr);
  // Drops the second entries of components queued twice. The nulls must be gone first, since each
  // entry is dereferenced.
  std::erase_if(_pendingStart, [](Component* c) { return c->_started; });
}

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Outside:
      return "outside";
    case FramePhase::Input:
      return "input";
    case FramePhase::Scenes:
      return "scenes";
    case FramePhase::Starts:
      return "starts";
    case FramePhase::Updates:
      return "updates";
    case FramePhase::Routines:
      return "routines";
    case FramePhase::Invokes:
      return "invokes";
    case FramePhase::Tweens:
      return "tweens";
    case FramePhase::Camera:
      return "camera";
    case FramePhase::Paint:
      return "paint";
    case FramePhase::Render:
      return "render";
    case FramePhase::Cleanup:
      return "cleanup";
  }
  return "?";
}

namespace {
FramePhase PhaseOf(FrameStep step) {
  switch (step) {
    case FrameStep::Input:
      return FramePhase::Input;
    case FrameStep::Tweens:
      return FramePhase::Tweens;
    case FrameStep::Camera:
      return FramePhase::Camera;
    case FrameStep::Paint:
      return FramePhase::Paint;
    case FrameStep::Render:
      return FramePhase::Render;
  }
  return FramePhase::Outside;
}
}  // namespace

void Engine::RunSteps(FrameStep from, FrameStep to) {
  for (std::size_t i = 0; i < _steps.size(); ++i) {
    int step = static_cast<int>(_steps[i].step);
    if (step < static_cast<int>(from) || step > static_cast<int>(to)) continue;
    _phase = PhaseOf(_steps[i].step);
    // The step may add or remove steps, which moves the vector: the work runs from a shared
    // handle, so no copy of its callable is made each frame.
    std::shared_ptr<const std::function<void()>> work = _steps[i].work;
    (*work)();
  }
}

void Engine::AdvanceClock(double dt) {
  // Frame 1 runs at time 0; each later frame adds the length of the one before.
  if (_frame > 0) {
    // With dt 0.016 the first call leaves time at 0 and makes frame 1; the second gives time 0.016
    // and frame 2.
    _time += dt;
    _delta = static_cast<float>(dt);
  }
  ++_frame;
}

void Engine::RunFrame(const InputState& input) {
  _input = input;  // 1
  RunSteps(FrameStep::Input, FrameStep::Input);

  _phase = FramePhase::Scenes;
  _scenes->Advance();  // 2
  _phase = FramePhase::Starts;
  RunStarts();  // 3

  // 4: the walks visit only the components on their lists, in creation order; a component that
  // has nothing more for a walk leaves its list once the walk is over.
  _phase = FramePhase::Updates;
  _updateWalk.Walk([&](Component* c, std::size_t place) {
    if (!c->_on || !c->_started || c->_destroyed) return;
    CallHook(*c, "Update", [&] { c->Update(); });
    // A component destroyed at once by its own Update has left the list (and may be gone).
    if (_updateWalk.At(place) == c && c->_noUpdate) {
      _updateWalk.DropAt(place);
      c->_walks &= static_cast<std::uint8_t>(~kUpdateWalk);
    }
  });
  _updateWalk.CloseHoles();

  _phase = FramePhase::Routines;
  _routineWalk.Walk([&](Component* c, std::size_t) {  // 5: routines, then calls
    if (!c->_routines.empty() && !c->_destroyed) c->StepRoutines(_time, _frame);
  });
  // Clearing the bit must go with leaving the list, otherwise JoinWalk would take the component as
  // still listed and its next routine would not be stepped.
  _routineWalk.Compact([](Component* c) { return c->_routines.empty(); },
                       [](Component* c) { c->_walks &= static_cast<std::uint8_t>(~kRoutineWalk); });
  _phase = FramePhase::Invokes;
  _invokeWalk.Walk([&](Component* c, std::size_t) {
    // The _on flag is not checked: delayed calls go on while the component is disabled, unlike
    // routines, which are stopped on disabling.
    if (!c->_invokes.empty() && !c->_destroyed && c->_owner->Live()) c->StepInvokes(_time, _frame);
  });
  _invokeWalk.Compact([](Component* c) { return c->_invokes.empty(); },
                      [](Component* c) { c->_walks &= static_cast<std::uint8_t>(~kInvokeWalk); });

  RunSteps(FrameStep::Tweens, FrameStep::Render);  // 6..9

  _phase = FramePhase::Cleanup;
  for (auto& d : _delayedDestroy) {
    if (d.due <= _time + kTimeEpsilon) {
      if (auto o = d.object.lock(); o && !o->_destroyed) Destroy(*o);
      // An emptied reference counts as expired, so the erase below removes handled entries
      // together with those whose object is already gone.
      d.object.reset();
    }
  }
  std::erase_if(_delayedDestroy, [](const DelayedDestroy& d) { return d.object.expired(); });
  // Comes last so that objects passed to Destroy during the frame stay in memory through its
  // camera, paint and render steps.
  RemoveDestroyed();
  _phase = FramePhase::Outside;
}

// ---- facades that read the current engine

double Time::Now() {
  return Engine::HasCurrent() ? Engine::Current().time() : 0.0;
}
float Time::Delta() {
  return Engine::HasCurrent() ? Engine::Current().deltaTime() : 0.0f;
}
long long Time::Frame() {
  return Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
}

namespace {
const InputState& CurrentInput() {
  static const InputState kNone;
  return Engine::HasCurrent() ? Engine::Current().input() : kNone;
}
}  // namespace

bool Input::GetPointerDown(int button) {
  return button == 0 && CurrentInput().pointerPressed;
}
bool Input::GetPointer(int button) {
  return button == 0 && CurrentInput().pointerHeld;
}
bool Input::GetPointerUp(int button) {
  return button == 0 && CurrentInput().pointerReleased;
}
glm::vec2 Input::PointerPosition() {
  return CurrentInput().pointer;
}
bool Input::GetKeyDown(int key) {
  const auto& keys = CurrentInput().keysPressed;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
const InputState& Input::State() {
  return CurrentInput();
}

int Screen::Width() {
  return Engine::HasCurrent() ? Engine::Current().screenWidth() : 540;
}
int Screen::Height() {
  return Engine::HasCurrent() ? Engine::Current().screenHeight() : 960;
}

Random& Random::Global() {
  static Random fallback;
  return Engine::HasCurrent() ? Engine::Current().random() : fallback;
}

}  // namespace gs

namespace gs {

void Engine::UnloadScenesExcept(int keepScene, int onlyScene) {
  std::vector<std::shared_ptr<Object>> roots;
  for (const auto& o : _objects) {
    if (o->_parent || o->_destroyed || o->_isTemplate) continue;
    if (o->_scene == SceneManager::kKeptScene) continue;
    // A non-negative onlyScene picks just that scene; otherwise the roots outside keepScene go.
    // With keepScene 3 and onlyScene -1, roots of scenes 1 and 2 are unloaded, while kept objects
    // and templates were skipped above.
    bool hit = onlyScene >= 0 ? o->_scene == onlyScene : o->_scene != keepScene;
    if (hit) roots.push_back(o);
  }
  // The roots are marked in a loop of their own before one is finished, so an OnDisable hook can
  // still reach objects of the other roots.
  for (auto& o : roots)
    if (!o->_destroyed) MarkDestroyed(*o);
  for (auto& o : roots) FinishDestroy(*o);
}

void Engine::ActivateScene(int scene) {
  UnloadScenesExcept(scene);
  auto& list = _scenes->_scenes;
  std::string name;
  for (auto& s : list)
    if (s.handle == scene) {
      s.isLoaded = true;
      name = s.name;
    }
  std::erase_if(list, [&](const Scene& s) { return s.handle != scene && s.isLoaded; });
  // Set before the hooks below, so that roots they create while no scene is under construction
  // land in the new scene.
  _activeScene = scene;
  Trace::Emit("scene", {{"name", name}, {"what", "activated"}});
  // All creation hooks of the new scene, in creation order, before any Start.
  std::vector<std::shared_ptr<Object>> roots;
  // The roots are copied first because hooks may create or destroy objects, which changes
  // _objects; the shared pointers keep them valid meanwhile.
  for (const auto& o : _objects)
    if (o->_scene == scene && !o->_parent && !o->_destroyed) roots.push_back(o);
  for (auto& o : roots)
    if (!o->_destroyed) o->RefreshActivation();
}

}  // namespace gs
