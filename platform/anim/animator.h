// Animation controllers: named states that play clips, triggers that start states, and a
// default state (a looping or one-shot clip, or the rest pose) that the controller returns to
// when a one-shot clip ends. Every change of state cross-fades from the pose at that moment.
//
// The controller writes only the properties its current clip animates (and, while fading back
// to the rest pose, the ones the last clip animated); once at rest it writes nothing, so tweens
// may drive the same blend shapes between clips. The rest pose is what the animated properties
// held when the controller first touched them.
//
// A trigger set with SetTrigger is taken in the controller's next update: its state starts (or
// restarts, if it is the current one) and the trigger is cleared. Unknown trigger names are
// reported once as warnings and ignored.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace gs {

class Animator : public Behaviour<Animator> {
 public:
  Animator();
  Animator(const Animator& other);
  ~Animator() override;

  float crossFadeTime = 0.15f;  // seconds
  float speed = 1.0f;

  // Adds (or replaces) state NAME playing CLIP (looping if clip.loop).
  void AddState(std::string name, AnimationClip clip);
  // The state to go back to when a one-shot clip ends; "" is the rest pose (the default).
  void SetDefaultState(std::string name);
  // SetTrigger(TRIGGER) starts STATE from any state.
  void AddTrigger(std::string trigger, std::string state);

  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;
  // Starts a state at once ("" = back to the rest pose).
  void Play(std::string_view state);

  // The current state's name ("" at rest) and its time in seconds.
  const std::string& currentState() const { return _current; }
  float stateTime() const { return _stateTime; }
  bool IsInTransition() const { return _fadeElapsed < _fadeDuration; }
  bool HasState(std::string_view name) const;

  // Advances the controller by DT seconds and writes the pose (the Update hook calls it).
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  struct Channel;
  Channel* ChannelFor(const std::string& path, int kind, int index);
  void Enter(const std::string& state, float fade);

  std::map<std::string, AnimationClip, std::less<>> _states;
  std::map<std::string, std::string, std::less<>> _triggers;
  std::string _defaultState;
  std::vector<std::string> _pendingTriggers;  // in the order they were set
  std::set<std::string, std::less<>> _warned;

  // Run-time state (not copied to clones).
  bool _begun = false;
  std::string _current;
  float _stateTime = 0;
  float _fadeElapsed = 0;
  float _fadeDuration = 0;
  std::vector<std::unique_ptr<Channel>> _channels;
  struct Binding {
    Channel* channel;
    const TransformTrack* transform;
    const BlendShapeTrack* blendShape;
  };
  std::vector<Binding> _bindings;
};

}  // namespace gs
