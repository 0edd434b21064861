// Animation controllers: triggers, states, cross-fades and writing the animated pose.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace gs {

// One animated property of one object, with its rest value and the value a fade starts from.
struct Animator::Channel {
  std::string path;
  // Kinds 0 to 2 must match the order of TransformProperty, because Enter casts that enum straight
  // to a kind.
  int kind = 0;   // 0 position, 1 rotation, 2 scale, 3 blend shape
  int index = 0;  // blend shape index
  std::weak_ptr<Object> object;
  glm::vec3 rest{0.0f};
  glm::quat restRotation{1, 0, 0, 0};
  glm::vec3 from{0.0f};
  glm::quat fromRotation{1, 0, 0, 0};
  bool active = false;  // written this frame
  bool inClip = false;  // the current clip drives it (else it fades to rest)

  Object* target() const {
    auto o = object.lock();
    return o && !o->IsDestroyed() ? o.get() : nullptr;
  }
  SkinnedMeshRenderer* mesh() const {
    Object* o = target();
    return o ? o->GetComponent<SkinnedMeshRenderer>() : nullptr;
  }
  // Reads the current value into from / fromRotation.
  bool Read(glm::vec3& v, glm::quat& q) const {
    // With the object gone, Read returns false and Write does nothing, so a binding may outlive
    // its target.
    Object* o = target();
    if (!o) return false;
    Transform& t = o->transform();
    switch (kind) {
      case 0:
        v = t.localPosition();
        break;
      case 1:
        q = t.localRotation();
        break;
      case 2:
        v = t.localScale();
        break;
      default:
        // A blend-shape weight travels in the x component, which lets all kinds but rotation share
        // the same vector blending.
        if (auto* m = mesh())
          v = glm::vec3(m->GetBlendShapeWeight(index), 0, 0);
        else
          return false;
    }
    return true;
  }
  void Write(const glm::vec3& v, const glm::quat& q) const {
    Object* o = target();
    if (!o) return;
    Transform& t = o->transform();
    switch (kind) {
      case 0:
        t.SetLocalPosition(v);
        break;
      case 1:
        t.SetLocalRotation(q);
        break;
      case 2:
        t.SetLocalScale(v);
        break;
      default:
        if (auto* m = mesh()) m->SetBlendShapeWeight(index, v.x);
    }
  }
};

// Copies settings, states and triggers only. Channels and bindings point at the original's objects
// and clips, so the copy starts unbegun and builds its own.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      crossFadeTime(other.crossFadeTime),
      speed(other.speed),
      _states(other._states),
      _triggers(other._triggers),
      _defaultState(other._defaultState) {}

Animator::Animator() = default;
// Defined here, where Channel is complete, because destroying the unique_ptr<Channel> elements
// requires the full type.
Animator::~Animator() = default;

void Animator::AddState(std::string name, AnimationClip clip) {
  // Compared before the assignment, which destroys the old clip's tracks that _bindings point
  // into. Re-entering rebinds to the new tracks and restarts the state at time 0 without a fade.
  bool current = name == _current;
  _states[name] = std::move(clip);
  if (current) Enter(name, 0.0f);  // the bindings pointed at the replaced clip
}

void Animator::SetDefaultState(std::string name) {
  _defaultState = std::move(name);
}

void Animator::AddTrigger(std::string trigger, std::string state) {
  _triggers[std::move(trigger)] = std::move(state);
}

void Animator::SetTrigger(std::string_view trigger) {
  // Setting a trigger that is already pending adds nothing, so it starts its state once.
  if (!IsTriggerSet(trigger)) _pendingTriggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  _pendingTriggers.erase(std::remove(_pendingTriggers.begin(), _pendingTriggers.end(), trigger),
                         _pendingTriggers.end());
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(_pendingTriggers.begin(), _pendingTriggers.end(), trigger) !=
         _pendingTriggers.end();
}

bool Animator::HasState(std::string_view name) const {
  return _states.find(name) != _states.end();
}

void Animator::Play(std::string_view state) {
  // Marks the controller as begun so that the first Advance does not enter the default state over
  // this one.
  _begun = true;
  Enter(std::string(state), crossFadeTime);
}

// Finds or creates the channel for one property. Channels stay in the list after they come to
// rest, so a later clip reuses the rest value captured the first time instead of taking an
// animated pose for it. Each is allocated separately because _bindings holds raw pointers that
// must survive growth of the vector.
Animator::Channel* Animator::ChannelFor(const std::string& path, int kind, int index) {
  for (auto& c : _channels)
    if (c->path == path && c->kind == kind && c->index == index) return c.get();
  Object* o = path.empty() ? &gameObject() : gameObject().FindChild(path);
  if (!o) {
    if (_warned.insert("path:" + path).second)
      Log::Warning("animator on '" + gameObject().name() + "': no child '" + path + "'");
    return nullptr;
  }
  auto c = std::make_unique<Channel>();
  c->path = path;
  c->kind = kind;
  c->index = index;
  c->object = o->Weak();
  // Captures the rest value and also tests the target: for a blend shape, Read fails when the
  // object has no skinned mesh, and no channel is kept.
  if (!c->Read(c->rest, c->restRotation)) {
    if (_warned.insert("mesh:" + path).second)
      Log::Warning("animator on '" + gameObject().name() + "': '" + path +
                   "' has no skinned mesh for blend shapes");
    return nullptr;
  }
  _channels.push_back(std::move(c));
  return _channels.back().get();
}

void Animator::Enter(const std::string& state, float fade) {
  auto it = _states.find(state);
  // An unknown name leaves the running state untouched. An empty name passes: with no such state
  // nothing is bound, so the active channels fade to rest.
  if (!state.empty() && it == _states.end()) {
    if (_warned.insert("state:" + state).second)
      Log::Warning("animator on '" + gameObject().name() + "': no state '" + state + "'");
    return;
  }
  // Every fade starts from the pose as it is now.
  for (auto& c : _channels) {
    c->inClip = false;
    if (c->active) c->Read(c->from, c->fromRotation);
  }
  _bindings.clear();
  if (it != _states.end()) {
    const AnimationClip& clip = it->second;
    auto bind = [&](Channel* c, const TransformTrack* t, const BlendShapeTrack* b) {
      if (!c) return;
      // A channel at rest was skipped by the loop above, and something else may have moved its
      // property since, so its start value is read now.
      if (!c->active) c->Read(c->from, c->fromRotation);
      c->active = true;
      c->inClip = true;
      // The track pointers lead into the clip stored in _states. Map nodes do not move when other
      // states are added, so they hold until this state's clip is replaced.
      _bindings.push_back({c, t, b});
    };
    for (const auto& t : clip.transforms)
      bind(ChannelFor(t.path, static_cast<int>(t.property), 0), &t, nullptr);
    for (const auto& b : clip.blendShapes) bind(ChannelFor(b.path, 3, b.blendShape), nullptr, &b);
  }
  _current = state;
  _stateTime = 0;
  _fadeElapsed = 0;
  _fadeDuration = std::max(0.0f, fade);
}

void Animator::Update() {
  Advance(gameObject().engine().deltaTime());
}

void Animator::Advance(float dt) {
  if (!_begun) {
    _begun = true;
    // The first call adds no time, so the default clip is shown from time 0.
    if (!_defaultState.empty() && _current.empty()) Enter(_defaultState, 0.0f);
  } else {
    _stateTime += dt * speed;
    // Fades run on unscaled time; speed affects only the clip.
    _fadeElapsed += dt;
  }
  if (!_pendingTriggers.empty()) {
    std::vector<std::string> triggers;
    // Taken out as a batch and entered in order. Each Enter replaces the one before, so with
    // several pending triggers the last known one decides the state.
    triggers.swap(_pendingTriggers);
    for (const auto& t : triggers) {
      auto it = _triggers.find(t);
      if (it == _triggers.end()) {
        if (_warned.insert("trigger:" + t).second)
          Log::Warning("animator on '" + gameObject().name() + "': no trigger '" + t + "'");
        continue;
      }
      Enter(it->second, crossFadeTime);
    }
  }

  // A one-shot clip that has run out hands over to the default state.
  float sampleAt = _stateTime;
  auto it = _states.find(_current);
  if (it != _states.end()) {
    // A looping clip of length 0 fails the next test, which keeps fmod from dividing by zero, and
    // is treated as a finished one-shot.
    float length = it->second.Length();
    if (it->second.loop && length > 0.0f) {
      sampleAt = std::fmod(_stateTime, length);
    } else if (_stateTime + 1e-5f >= length) {  // margin: float sums of frame times
      // Write the clip's last pose, then fade from it to the default state.
      for (const auto& b : _bindings) {
        glm::vec3 v = b.transform ? b.transform->curve.Evaluate(length)
                                  : glm::vec3(b.blendShape->curve.Evaluate(length), 0, 0);
        // Must be written before Enter, which reads the fade's start from the objects. With 0.1 s
        // frames and a 0.25 s clip, the last sample was at 0.2 s, and without this write the fade
        // would start from there.
        b.channel->Write(v, QuatFromEuler(v));
      }
      Enter(_defaultState, crossFadeTime);
      it = _states.find(_current);
      sampleAt = 0;
    }
  }

  float w = _fadeDuration > 0.0f ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
  // Smoothstep eases the fade in and out: a quarter of the way through, the weight is 0.25 * 0.25
  // * 2.5 = 0.15625; halfway it is 0.5.
  w = w * w * (3.0f - 2.0f * w);
  for (const auto& b : _bindings) {
    Channel& c = *b.channel;
    glm::vec3 v = b.transform ? b.transform->curve.Evaluate(sampleAt)
                              : glm::vec3(b.blendShape->curve.Evaluate(sampleAt), 0, 0);
    if (c.kind == 1) {
      glm::quat q = QuatFromEuler(v);
      // Rotations blend as quaternions, from the pose at the fade's start toward the moving clip.
      // At full weight the clip's value is written exactly.
      c.Write(v, w >= 1.0f ? q : glm::slerp(c.fromRotation, q, w));
    } else {
      c.Write(w >= 1.0f ? v : glm::mix(c.from, v, w), glm::quat());
    }
  }
  for (auto& cp : _channels) {
    Channel& c = *cp;
    // What remains are channels the last clips drove and the current one does not; they fade to
    // rest with the same weight.
    if (!c.active || c.inClip) continue;
    if (c.kind == 1)
      c.Write(glm::vec3(0.0f), glm::slerp(c.fromRotation, c.restRotation, w));
    else
      c.Write(glm::mix(c.from, c.rest, w), glm::quat());
    if (w >= 1.0f) c.active = false;  // at rest: leave the property alone from now on
  }
}

}  // namespace gs
