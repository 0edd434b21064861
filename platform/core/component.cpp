// Component services: enabling, timed routines and delayed calls.
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace gs {
namespace {
// Keeps the timed work of a component in two lists of its own and works them off when the engine
// asks. StartRoutine and Invoke add an entry and join the matching engine walk, without which
// StepRoutines and StepInvokes would not be called for it. Entries may be added or stopped from
// inside a running pass, so both passes are built to tolerate changes to their list.
constexpr double kTimeEpsilon = 1e-7;
}

// An object outside the cloned tree comes back unchanged, so references to shared objects survive
// cloning.
Object* CloneMap::Map(Object* o) const {
  if (!o) return nullptr;
  auto it = _objects.find(o);
  return it == _objects.end() ? o : it->second;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return _owner->transform();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner) _owner->engine().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return _on;
}

RoutineId Component::StartRoutine(Routine routine) {
  if (routine.Done()) return 0;  // finished inside its first step
  if (!_on) {
    Log::Warning("a timed routine was started on '" + _owner->name() +
                 "' while its component is inactive; it will not run");
    return 0;
  }
  // Ids start at 1, which leaves 0 to mean that nothing was started.
  RoutineId id = ++_nextRoutine;
  _routines.push_back({id, std::move(routine), false});
  _owner->engine().JoinWalk(*this, Engine::kRoutineWalk);
  return id;
}

void Component::StopRoutine(RoutineId id) {
  for (auto& r : _routines)
    if (r.id == id) r.stopped = true;
  // During a pass the entry is only marked, since erasing it would shift the indices StepRoutines
  // is using.
  if (!_steppingRoutines) PurgeStopped();
}

void Component::StopAllRoutines() {
  for (auto& r : _routines) r.stopped = true;
  if (!_steppingRoutines) PurgeStopped();
}

bool Component::IsRoutineRunning(RoutineId id) const {
  for (const auto& r : _routines)
    if (r.id == id && !r.stopped && !r.routine.Done()) return true;
  return false;
}

void Component::PurgeStopped() {
  std::erase_if(_routines, [](const RunningRoutine& r) { return r.stopped || r.routine.Done(); });
}

void Component::StepRoutines(double now, long long frame) {
  if (_routines.empty()) return;
  _steppingRoutines = true;
  std::size_t count = _routines.size();  // routines started during this pass wait for the next
  for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
    if (_routines[i].stopped || _destroyed) continue;
    // Resume through a moved-out handle so the vector may grow while the routine runs.
    Routine routine = std::move(_routines[i].routine);
    bool done = routine.Step(now, frame);
    if (i < _routines.size()) {
      if (done) _routines[i].stopped = true;
      _routines[i].routine = std::move(routine);
    }
  }
  _steppingRoutines = false;
  PurgeStopped();
}

void Component::Invoke(std::string name, double delay) {
  double now = _owner->engine().time();
  // An interval of -1 marks a single call. The frame number holds back even a zero delay: set in
  // frame 10, it runs in frame 11 at the earliest.
  _invokes.push_back(
      {std::move(name), now + std::max(0.0, delay), -1.0, _owner->engine().frameCount()});
  _owner->engine().JoinWalk(*this, Engine::kInvokeWalk);
}

void Component::InvokeRepeating(std::string name, double first, double interval) {
  double now = _owner->engine().time();
  // The floor of 0.0001 s also keeps the interval from being negative, which would make this a
  // single call.
  _invokes.push_back({std::move(name), now + std::max(0.0, first), std::max(interval, 1e-4),
                      _owner->engine().frameCount()});
  _owner->engine().JoinWalk(*this, Engine::kInvokeWalk);
}

void Component::CancelInvoke() {
  _invokes.clear();
}

void Component::CancelInvoke(std::string_view name) {
  std::erase_if(_invokes, [&](const DelayedCall& d) { return d.name == name; });
}

bool Component::IsInvoking(std::string_view name) const {
  return std::any_of(_invokes.begin(), _invokes.end(),
                     [&](const DelayedCall& d) { return d.name == name; });
}

void Component::StepInvokes(double now, long long frame) {
  if (_invokes.empty()) return;
  // The names of the calls due are copied (a call may change the list) into strings kept between
  // frames, so that a repeating call allocates nothing once its name has been copied once.
  std::size_t due = 0;
  for (auto it = _invokes.begin(); it != _invokes.end();) {
    if (frame > it->setFrame && now + kTimeEpsilon >= it->due) {
      if (due < _dueNames.size())
        _dueNames[due].assign(it->name);
      else
        _dueNames.push_back(it->name);
      ++due;
      if (it->interval < 0) {
        it = _invokes.erase(it);
        continue;
      }
      // Counting from the due time and not from now keeps the rhythm. With an interval of 0.5, a
      // call due at 1.0 and a frame at 1.6, one call runs and the next is due at 1.5, so it
      // follows in the next frame.
      it->due += it->interval;
      it->setFrame = frame;
    }
    ++it;
  }
  for (std::size_t i = 0; i < due; ++i) {
    // An earlier call of this pass may have destroyed the component; a mere CancelInvoke does not
    // stop names already collected.
    if (_destroyed) return;
    const std::string& name = _dueNames[i];
    if (!CallMethod(name))
      Log::Error("'" + _owner->name() + "' has no method '" + name + "' to call by name");
  }
}

bool Component::CallMethod(std::string_view) {
  return false;
}

void Component::RemapReferences(const CloneMap&) {}

}  // namespace gs
