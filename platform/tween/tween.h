// Tweens: values and transforms moved over time, with eases, loops, delays and callbacks.
//
// A Tween is a cheap, copyable handle to one running tween of the engine's TweenService. A default
// handle, or one whose tween was killed, is safe to use: setters and controls do nothing and the
// queries answer false. Build a tween with a factory, then chain settings in the same statement:
//
//   Tween::Move(brush.transform(), target, 0.5f).SetEase(Ease::InCubic).OnComplete([&] { ... });
//
// Timing contract (all times are game seconds of the engine clock; 1/60 s steps headless):
//  - A tween made at a moment whose game time is t0 (any step of frame N, or before the first
//    frame) begins playing at t0 + delay. Tweens are advanced in step 6 of every frame, in the
//    order they were made; one made inside a tween callback is advanced later in that same step.
//  - Start values (the current position, the getter's value, ...) are read on the first advance
//    at or after the begin time: with no delay, step 6 of frame N (of frame N + 1 for a tween
//    made after step 6, e.g. by the camera rig). Delay and relative mode may be set until then;
//    ease, loops, auto-kill and callbacks at any time.
//  - Each advance applies the value at elapsed = now - (t0 + delay). A tween of duration d and
//    L loops completes in the first advance where elapsed >= d * L (within 10 microseconds): its
//    value is then exactly its end value (the start value after an even number of yoyo loops),
//    and OnUpdate, OnComplete and (with auto-kill) OnKill run in that order in that advance. With
//    the 1/60 s clock a 0.5 s tween made in the frame at t completes in the frame at t + 0.5, 30
//    frames later; a 0 s tween completes in the frame it was made in.
//  - Loops: each loop lasts d. Restart starts each loop again from the start value; Yoyo plays
//    every second loop backwards (end to start, the ease mirrored in time). Loop counts of 0 and 1
//    mean one pass; any negative count means endless (it never completes on its own).
//  - Relative: the end value is added to the start value captured when the tween starts. For
//    rotations the given Euler angles turn further from the start, in the object's own frame.
//  - Ease: the service's default ease (OutQuad unless changed) is set when the tween is made.
//    Jumps ease their travel; the hops follow the clock. Shakes ease each swing between two
//    points of their path, so the swings stay evenly spaced in time.
//  - Callbacks run on the main thread inside step 6 (OnKill also inside Kill/KillAll, wherever
//    those are called). They may make, change and kill tweens, including their own.
//  - OnUpdate runs after every advance that applied a value (not while waiting out a delay).
//    OnComplete runs once, when the end is reached. OnKill runs once, when the tween dies: by the
//    auto-kill right after completion, Kill(), Kill(true), KillAll or KillTarget. The exception:
//    when the tween's target object has been destroyed, the service drops the tween at its next
//    advance without any callback and without touching the object. (A completion that destroys
//    its own target is still followed by OnKill.)
//  - Targets: a transform tween targets the object of its transform. Value tweens have none
//    unless SetTarget names one; give value tweens whose callbacks touch a component the object
//    of that component, so they end with it.
//  - Rotations go the shortest way (slerp). Shakes act on the local position or rotation and
//    always end exactly where they started; with fadeOut the swings shrink towards the end. The
//    swing directions come from the engine's seedable generator (one draw per shake when made),
//    so runs with the same seed repeat exactly.
//  - FloatField tweens (To(float*, ...)) write straight into a float every frame; the float must
//    outlive the tween, or the tween must be killed or target the object that owns the float.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/tween/ease.h"

namespace gs {

class Engine;
class Object;
class Transform;
class TweenService;
namespace tween_detail {
struct Core;
struct Record;
}  // namespace tween_detail

enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  // ---- value tweens (of Engine::Current()); the getter is read when the tween starts
  // The end value's type picks the kind: float (or double), int (rounded to nearest),
  // glm::vec3, glm::vec4 (colours) or glm::quat (slerp, shortest way).
  template <class Getter, class Setter, class V>
  static Tween To(Getter getter, Setter setter, V endValue, float duration);
  // Fast path: writes straight into *field every frame (see the contract above).
  static Tween To(float* field, float endValue, float duration);
  // From a fixed start value; the setter receives every new value.
  static Tween Value(float from, float to, float duration, std::function<void(float)> setter);

  // ---- transform tweens (of the transform's engine; they target the transform's object)
  static Tween Move(Transform& transform, const glm::vec3& end, float duration,
                    bool snapping = false);
  static Tween LocalMove(Transform& transform, const glm::vec3& end, float duration,
                         bool snapping = false);
  // One axis of the world (Move*) or local (LocalMove*) position.
  static Tween MoveX(Transform& transform, float end, float duration, bool snapping = false);
  static Tween MoveY(Transform& transform, float end, float duration, bool snapping = false);
  static Tween MoveZ(Transform& transform, float end, float duration, bool snapping = false);
  static Tween LocalMoveX(Transform& transform, float end, float duration, bool snapping = false);
  static Tween LocalMoveY(Transform& transform, float end, float duration, bool snapping = false);
  static Tween LocalMoveZ(Transform& transform, float end, float duration, bool snapping = false);
  // World or local rotation to Euler angles in degrees (or a quaternion), the shortest way.
  static Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
  static Tween Rotate(Transform& transform, const glm::quat& end, float duration);
  static Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
  static Tween LocalRotate(Transform& transform, const glm::quat& end, float duration);
  // Local scale to a value, or by an amount added to the scale at the start (a relative tween;
  // ScaleBy(t, 0, d) leaves the scale alone and serves as a timer of d seconds).
  static Tween Scale(Transform& transform, const glm::vec3& end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  static Tween ScaleBy(Transform& transform, const glm::vec3& amount, float duration);
  static Tween ScaleBy(Transform& transform, float amount, float duration);
  // World position to END while hopping NUMJUMPS times POWER units up (world +Y) on the way.
  static Tween Jump(Transform& transform, const glm::vec3& end, float power, int numJumps,
                    float duration, bool snapping = false);
  // Shakes of the local position (strength in units) and local rotation (strength in degrees),
  // per axis. VIBRATO is swings per second (at least one swing); RANDOMNESS (degrees, 0..180)
  // is how far each swing may turn away from the reverse of the one before.
  static Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength,
                             int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1,
                             int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakeRotation(Transform& transform, float duration, const glm::vec3& strength,
                             int vibrato = 10, float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform& transform, float duration, float strength = 90,
                             int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // ---- the current engine's service
  // Kills every tween (see TweenService::KillAll); returns how many were killed.
  static int KillAll(bool complete = false);
  // Kills every tween whose target is OBJECT; returns how many were killed.
  static int KillTarget(const Object& object, bool complete = false);

  // ---- settings (chainable; they do nothing on a dead handle)
  Tween& SetEase(Ease ease);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);            // before the tween has started
  Tween& SetRelative(bool relative = true);  // before the tween has started
  Tween& SetAutoKill(bool autoKill);  // default true; false keeps a finished tween until killed
  Tween& SetSnapping(bool snapping);  // round written values to whole numbers
  Tween& SetTarget(Object& target);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // ---- control
  // Kills the tween: OnKill runs. With COMPLETE it first jumps to its end value (starting it if
  // needed) and runs OnUpdate and OnComplete, unless it had already completed. Endless tweens
  // jump to the end of a forward pass.
  void Kill(bool complete = false);
  // Jumps to the end as Kill(true) does, without killing unless auto-kill is on.
  void Complete();
  void Pause();
  void Play();  // resumes a paused tween where it stood

  bool IsActive() const;    // alive: not killed (a finished tween with auto-kill off is active)
  bool IsPlaying() const;   // active, not paused and not finished
  bool IsComplete() const;  // reached its end (also after the kill that followed)
  // Seconds played so far (negative while a delay runs), 0 on a dead handle.
  double Elapsed() const;

  bool operator==(const Tween& other) const { return _core == other._core; }

 private:
  friend class TweenService;
  explicit Tween(std::shared_ptr<tween_detail::Core> core) : _core(std::move(core)) {}

  static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration);
  static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int end,
                     float duration);
  static Tween ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                      const glm::vec3& end, float duration);
  static Tween ToVec4(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      const glm::vec4& end, float duration);
  static Tween ToQuat(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                      const glm::quat& end, float duration);

  static Tween MoveAxis(bool local, int axis, Transform& transform, float end, float duration,
                        bool snapping);
  tween_detail::Record* record() const;

  std::shared_ptr<tween_detail::Core> _core;
};

template <class Getter, class Setter, class V>
Tween Tween::To(Getter getter, Setter setter, V endValue, float duration) {
  if constexpr (std::is_same_v<V, int>) {
    return ToInt(std::move(getter), std::move(setter), endValue, duration);
  } else if constexpr (std::is_floating_point_v<V>) {
    return ToFloat(std::move(getter), std::move(setter), static_cast<float>(endValue), duration);
  } else if constexpr (std::is_same_v<V, glm::vec3>) {
    return ToVec3(std::move(getter), std::move(setter), endValue, duration);
  } else if constexpr (std::is_same_v<V, glm::vec4>) {
    return ToVec4(std::move(getter), std::move(setter), endValue, duration);
  } else {
    static_assert(std::is_same_v<V, glm::quat>,
                  "Tween::To takes a float, int, glm::vec3, glm::vec4 or glm::quat end value");
    return ToQuat(std::move(getter), std::move(setter), endValue, duration);
  }
}

}  // namespace gs
