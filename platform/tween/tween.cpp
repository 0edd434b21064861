// Tween handles: the factories that make tweens and the settings and controls of one tween.
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_service.h"

namespace gs {
namespace {

using tween_detail::Core;
using tween_detail::Kind;
using tween_detail::Record;
using namespace tween_detail;  // record flags

// Makes tweens and lets callers steer them through small handles. A factory asks the TweenService
// for a new tween of one kind, then fills in its end value and options before returning the
// handle. State is split in two: a Record inside the service, with flags, begin time, ease and
// loops, and a shared Core, with the target, the callbacks and the wider end values. Setters and
// controls look the Record up through the Core at the time of the call and do nothing when the
// tween is dead.
TweenService& CurrentService() {
  return Engine::Current().Service<TweenService>();
}

}  // namespace

// Null for an empty handle, a killed tween or a Core without a service, which is what makes dead
// handles harmless. The pointer leads into the service's own storage, so fetch it again after
// anything that may run callbacks or add and remove tweens.
Record* Tween::record() const {
  if (!_core || !_core->alive || !_core->service) return nullptr;
  return &_core->service->_records[_core->index];
}

// ---- value tweens

Tween Tween::To(float* field, float endValue, float duration) {
  Tween tw = CurrentService().Add(Kind::FloatField, duration);
  Record* r = tw.record();
  // The pointer sits in the record itself, so this kind needs no getter or setter in the Core.
  r->field = field;
  r->to = endValue;
  return tw;
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
  Tween tw = CurrentService().Add(Kind::Float, duration);
  Record* r = tw.record();
  r->from = from;
  r->to = to;
  // The getter stays empty because the start value is already fixed in r->from.
  tw._core->access = tween_detail::Access<float>{nullptr, std::move(setter)};
  return tw;
}

Tween Tween::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                     float duration) {
  Tween tw = CurrentService().Add(Kind::Float, duration);
  tw.record()->to = end;
  tw._core->access = tween_detail::Access<float>{std::move(getter), std::move(setter)};
  return tw;
}

Tween Tween::ToInt(std::function<int()> getter, std::function<void(int)> setter, int end,
                   float duration) {
  Tween tw = CurrentService().Add(Kind::Int, duration);
  // Kept as an int: as a float, an end of 16777217 would become 16777216.
  tw._core->intTo = end;
  tw._core->access = tween_detail::Access<int>{std::move(getter), std::move(setter)};
  return tw;
}

Tween Tween::ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    const glm::vec3& end, float duration) {
  Tween tw = CurrentService().Add(Kind::Vec3, duration);
  // The Core holds vector ends as a vec4, so (1, 2, 3) is stored as (1, 2, 3, 0).
  tw._core->to = glm::vec4(end, 0.0f);
  tw._core->access = tween_detail::Access<glm::vec3>{std::move(getter), std::move(setter)};
  return tw;
}

Tween Tween::ToVec4(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    const glm::vec4& end, float duration) {
  Tween tw = CurrentService().Add(Kind::Vec4, duration);
  tw._core->to = end;
  tw._core->access = tween_detail::Access<glm::vec4>{std::move(getter), std::move(setter)};
  return tw;
}

Tween Tween::ToQuat(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                    const glm::quat& end, float duration) {
  Tween tw = CurrentService().Add(Kind::Quat, duration);
  // Slerp needs unit quaternions, so an end given as w = 2, x = y = z = 0 is stored as w = 1.
  tw._core->quatTo = glm::normalize(end);
  tw._core->access = tween_detail::Access<glm::quat>{std::move(getter), std::move(setter)};
  return tw;
}

// ---- transform tweens

Tween Tween::Move(Transform& transform, const glm::vec3& end, float duration, bool snapping) {
  // AddTransform is given the transform instead of going through CurrentService, so the tween does
  // not depend on which engine is current.
  Tween tw = TweenService::AddTransform(Kind::Position, transform, duration);
  tw._core->to = glm::vec4(end, 0.0f);
  return tw.SetSnapping(snapping);
}

Tween Tween::LocalMove(Transform& transform, const glm::vec3& end, float duration, bool snapping) {
  Tween tw = TweenService::AddTransform(Kind::LocalPosition, transform, duration);
  tw._core->to = glm::vec4(end, 0.0f);
  return tw.SetSnapping(snapping);
}

Tween Tween::MoveX(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(false, 0, transform, end, duration, snapping);
}
Tween Tween::MoveY(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(false, 1, transform, end, duration, snapping);
}
Tween Tween::MoveZ(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(false, 2, transform, end, duration, snapping);
}
Tween Tween::LocalMoveX(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(true, 0, transform, end, duration, snapping);
}
Tween Tween::LocalMoveY(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(true, 1, transform, end, duration, snapping);
}
Tween Tween::LocalMoveZ(Transform& transform, float end, float duration, bool snapping) {
  return MoveAxis(true, 2, transform, end, duration, snapping);
}

// Shared by the six single-axis moves; axis is 0, 1 or 2 for x, y or z. MoveY(t, 5, 1) becomes a
// PositionAxis tween with axis 1 and end 5. The end is one number, so it goes in the record and
// not in the Core's vec4.
Tween Tween::MoveAxis(bool local, int axis, Transform& transform, float end, float duration,
                      bool snapping) {
  Tween tw = TweenService::AddTransform(local ? Kind::LocalPositionAxis : Kind::PositionAxis,
                                        transform, duration);
  tw._core->axis = axis;
  tw.record()->to = end;
  return tw.SetSnapping(snapping);
}

// The angles become a quaternion at once, so whole turns are lost: from no rotation, 350 degrees
// about one axis plays as 10 degrees the other way.
Tween Tween::Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
  return Rotate(transform, QuatFromEuler(eulerDegrees), duration);
}
Tween Tween::Rotate(Transform& transform, const glm::quat& end, float duration) {
  Tween tw = TweenService::AddTransform(Kind::Rotation, transform, duration);
  tw._core->quatTo = glm::normalize(end);
  return tw;
}
Tween Tween::LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
  return LocalRotate(transform, QuatFromEuler(eulerDegrees), duration);
}
Tween Tween::LocalRotate(Transform& transform, const glm::quat& end, float duration) {
  Tween tw = TweenService::AddTransform(Kind::LocalRotation, transform, duration);
  tw._core->quatTo = glm::normalize(end);
  return tw;
}

Tween Tween::Scale(Transform& transform, const glm::vec3& end, float duration) {
  Tween tw = TweenService::AddTransform(Kind::Scale, transform, duration);
  tw._core->to = glm::vec4(end, 0.0f);
  return tw;
}
Tween Tween::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, glm::vec3(end), duration);
}
Tween Tween::ScaleBy(Transform& transform, const glm::vec3& amount, float duration) {
  // The amount is stored as the end value and the relative flag makes it an offset: a scale of 2
  // with amount 0.5 ends at 2.5. The flag still takes effect here because a tween just made has
  // not started.
  return Scale(transform, amount, duration).SetRelative(true);
}
Tween Tween::ScaleBy(Transform& transform, float amount, float duration) {
  return ScaleBy(transform, glm::vec3(amount), duration);
}

Tween Tween::Jump(Transform& transform, const glm::vec3& end, float power, int numJumps,
                  float duration, bool snapping) {
  Tween tw = TweenService::AddTransform(Kind::Jump, transform, duration);
  tw._core->to = glm::vec4(end, 0.0f);
  tw._core->jumpPower = power;
  // A count of 0 or -2 becomes 1, so there is at least one hop.
  tw._core->jumpCount = std::max(1, numJumps);
  return tw.SetSnapping(snapping);
}

Tween Tween::ShakePosition(Transform& transform, float duration, const glm::vec3& strength,
                           int vibrato, float randomness, bool snapping, bool fadeOut) {
  Tween tw = TweenService::AddTransform(Kind::ShakePosition, transform, duration);
  Core& c = *tw._core;
  c.shakeStrength = strength;
  c.shakeVibrato = vibrato;
  c.shakeRandomness = randomness;
  c.shakeFadeOut = fadeOut;
  // Drawn from the engine that owns the transform, once per shake, so adding, removing or
  // reordering shakes changes the seeds of later ones. The float overload forwards here and draws
  // nothing itself.
  c.shakeSeed = transform.gameObject().engine().random().Next();
  return tw.SetSnapping(snapping);
}
Tween Tween::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
  return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping,
                       fadeOut);
}

Tween Tween::ShakeRotation(Transform& transform, float duration, const glm::vec3& strength,
                           int vibrato, float randomness, bool fadeOut) {
  Tween tw = TweenService::AddTransform(Kind::ShakeRotation, transform, duration);
  Core& c = *tw._core;
  c.shakeStrength = strength;
  c.shakeVibrato = vibrato;
  c.shakeRandomness = randomness;
  c.shakeFadeOut = fadeOut;
  c.shakeSeed = transform.gameObject().engine().random().Next();
  return tw;
}
Tween Tween::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                           float randomness, bool fadeOut) {
  return ShakeRotation(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// ---- the current engine's service

int Tween::KillAll(bool complete) {
  // Asking for the service needs a current engine; without one the answer is 0.
  if (!Engine::HasCurrent()) return 0;
  return CurrentService().KillAll(complete);
}

// Goes through the object's own engine, which need not be the current one.
int Tween::KillTarget(const Object& object, bool complete) {
  return object.engine().Service<TweenService>().KillTarget(object, complete);
}

// ---- settings

Tween& Tween::SetEase(Ease ease) {
  // Also takes effect in mid-run, where the value can jump: at half time Linear gives 0.5 and
  // InQuad 0.25.
  if (Record* r = record()) r->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Record* r = record()) {
    // Any negative count is stored as -1, the single mark for endless, and 0 becomes 1; 3 stays 3.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

namespace {
void SetFlag(std::uint8_t& flags, std::uint8_t bit, bool on) {
  // The casts are needed because | and ~ on a uint8_t give an int. Other bits are kept: clearing
  // 0b0100 in 0b0101 leaves 0b0001.
  flags = on ? static_cast<std::uint8_t>(flags | bit) : static_cast<std::uint8_t>(flags & ~bit);
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
  // The delay counts from the creation time, not from this call, and replaces an earlier one: for
  // a tween made at 10, delays of 0.5 and then 2 give a begin of 12, not 12.5. Negative and NaN
  // delays count as 0.
  if (Record* r = record(); r && !(r->flags & kStarted))
    r->begin = _core->created + (seconds > 0.0f ? seconds : 0.0f);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Ignored once started, since the start value has been captured by then.
  if (Record* r = record(); r && !(r->flags & kStarted)) SetFlag(r->flags, kRelative, relative);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (Record* r = record()) SetFlag(r->flags, kAutoKill, autoKill);
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (Record* r = record()) SetFlag(r->flags, kSnap, snapping);
  return *this;
}

// Replaces an earlier target. The weak handle, the raw pointer and hasTarget describe the same
// object and must change together. kSlow is set as for the callbacks below, and no setter here
// clears it.
Tween& Tween::SetTarget(Object& target) {
  if (Record* r = record()) {
    _core->target = target.Weak();
    _core->targetRaw = &target;
    _core->hasTarget = true;
    r->flags |= kSlow;
  }
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (Record* r = record()) {
    // Replaces the earlier callback; there is one slot for each event, not a list.
    _core->onUpdate = std::move(callback);
    r->flags |= kSlow;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Record* r = record()) {
    _core->onComplete = std::move(callback);
    r->flags |= kSlow;
  }
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (Record* r = record()) {
    _core->onKill = std::move(callback);
    r->flags |= kSlow;
  }
  return *this;
}

// ---- control

void Tween::Kill(bool complete) {
  if (record()) _core->service->KillAt(_core->index, complete, true);
}

void Tween::Complete() {
  Record* r = record();
  // A finished tween kept alive by auto-kill off must not complete twice.
  if (!r || (r->flags & kFinished)) return;
  TweenService& service = *_core->service;
  // The target may have been destroyed since the last advance, and jumping to the end would then
  // write to a dead object. The tween is dropped instead, with the last argument false where the
  // other kills here pass true.
  if (_core->hasTarget && service.TargetGone(*_core)) {
    service.KillAt(_core->index, false, false);
    return;
  }
  service.JumpToEnd(_core->index);
  // The record is looked up again, not reused from r, because callbacks run by the jump may have
  // killed this tween, made others or changed auto-kill.
  if (record() && (record()->flags & kAutoKill)) service.KillAt(_core->index, false, true);
}

void Tween::Pause() {
  // A second Pause must not move pausedAt: pausing at 5 and again at 7 would otherwise count two
  // paused seconds as played.
  if (Record* r = record(); r && !(r->flags & kPaused)) {
    r->flags |= kPaused;
    _core->pausedAt = _core->service->engine().time();
  }
}

void Tween::Play() {
  if (Record* r = record(); r && (r->flags & kPaused)) {
    r->flags &= static_cast<std::uint8_t>(~kPaused);
    // Shifts the begin time by the length of the pause, so the tween goes on where it stood. With
    // begin 2, paused at 5 and resumed at 9, begin becomes 6 and the elapsed time is still 3. A
    // delay not yet over is held up in the same way.
    r->begin += _core->service->engine().time() - _core->pausedAt;
  }
}

bool Tween::IsActive() const {
  return record() != nullptr;
}

bool Tween::IsPlaying() const {
  const Record* r = record();
  // Also true while a delay runs, since waiting sets neither flag.
  return r && !(r->flags & (kPaused | kFinished));
}

bool Tween::IsComplete() const {
  // Read from the Core, not the record, so the answer outlives the kill; the handle's shared
  // pointer keeps the Core in memory.
  return _core && _core->complete;
}

double Tween::Elapsed() const {
  const Record* r = record();
  if (!r) return 0;
  // While paused, the clock is taken as standing at pausedAt. A finished tween that is kept and
  // not paused goes on counting past its duration.
  double now = (r->flags & kPaused) ? _core->pausedAt : _core->service->engine().time();
  return now - r->begin;
}

}  // namespace gs
