// The tween service: creation, the per-frame advance (a tight loop for plain float tweens, a
// general one for the rest), completion, kills and the removal of dead tweens.
#include "platform/tween/tween_service.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_paths.h"

namespace gs {
namespace {

using tween_detail::Core;
using tween_detail::Kind;
using tween_detail::Record;
using namespace tween_detail;  // record flags

// A tween counts as ended when its elapsed time is this close below the end.
constexpr double kEpsilon = 1e-5;

// Raw time progress of the final value: the start after an even number of yoyo passes.
float EndProgress(const Record& r) {
  return r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.0f : 1.0f;
}

// Raw time progress T of the current pass at elapsed E (backward yoyo passes mirrored), and
// whether the tween has ended.
inline bool Progress(const Record& r, double e, float& t) {
  const double d = r.duration;
  if (r.loops == 1) {
    if (e + kEpsilon >= d) {
      t = 1.0f;
      return true;
    }
    t = static_cast<float>(e) * r.perSecond;
    return false;
  }
  if (r.loops > 0 && e + kEpsilon >= d * r.loops) {
    t = EndProgress(r);
    return true;
  }
  if (d <= 0) {  // endless passes of no length: hold the end
    t = 1.0f;
    return false;
  }
  // Single precision is plenty inside a pass (a float resolves a thousandth of a pass after
  // 16000 passes) and keeps this cheap for crowds of looping tweens.
  const float passes = static_cast<float>(std::max(0.0, e)) * r.perSecond;
  const float pass = std::floor(passes);
  const float local = passes - pass;
  const bool backward = r.loopType == LoopType::Yoyo && (static_cast<std::int64_t>(pass) & 1);
  t = backward ? 1.0f - local : local;
  return false;
}

inline float Mix(float a, float b, float k) {
  return a * (1.0f - k) + b * k;
}
inline glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float k) {
  return a * (1.0f - k) + b * k;
}
inline glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float k) {
  return a * (1.0f - k) + b * k;
}
inline float Snap(float v, bool snap) {
  return snap ? std::round(v) : v;
}
inline glm::vec3 Snap(const glm::vec3& v, bool snap) {
  return snap ? glm::round(v) : v;
}
inline glm::vec4 Snap(const glm::vec4& v, bool snap) {
  return snap ? glm::round(v) : v;
}

// Shortest-way rotation; exact at both ends of a pass.
glm::quat Turn(const glm::quat& from, const glm::quat& to, float k) {
  if (k == 0.0f) return from;
  if (k == 1.0f) return to;
  return glm::normalize(glm::slerp(from, to, k));
}

}  // namespace

TweenService::TweenService(Engine& engine) : _engine(&engine) {
  _step = engine.AddFrameStep(FrameStep::Tweens, [this] { Update(); });
}

TweenService::~TweenService() {
  _engine->RemoveFrameStep(_step);
  for (auto& core : _cores) {
    core->alive = false;
    core->service = nullptr;
    core->Release();
  }
}

Tween TweenService::Add(Kind kind, float duration) {
  // A core that no handle holds any more is made new again rather than freed and allocated.
  std::shared_ptr<Core> core;
  if (!_spare.empty()) {
    core = std::move(_spare.back());
    _spare.pop_back();
    *core = Core{};
  } else {
    core = std::make_shared<Core>();
  }
  core->service = this;
  core->index = static_cast<std::uint32_t>(_records.size());
  core->created = _engine->time();
  Record r;
  r.begin = core->created;
  r.duration = duration > 0.0f ? duration : 0.0f;  // NaN and negatives become 0
  r.perSecond = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
  r.kind = kind;
  r.ease = _defaultEase;
  r.loopType = LoopType::Restart;
  r.flags = kAutoKill | (kind == Kind::FloatField ? 0 : kSlow);
  _records.push_back(r);
  _cores.push_back(core);
  return Tween(std::move(core));
}

Tween TweenService::AddTransform(Kind kind, Transform& transform, float duration) {
  Object& object = transform.gameObject();
  Tween tw = object.engine().Service<TweenService>().Add(kind, duration);
  Core& c = *tw._core;
  c.transform = &transform;
  c.target = object.Weak();
  c.targetRaw = &object;
  c.hasTarget = true;
  return tw;
}

bool TweenService::TargetGone(const Core& core) const {
  return core.target.expired() || core.targetRaw->IsDestroyed();
}

void TweenService::Invoke(std::size_t i, std::function<void()> Core::*slot) {
  Core& c = *_cores[i];
  // Called from a local so that the callback may replace itself or kill its tween.
  std::function<void()> fn = std::move(c.*slot);
  c.*slot = nullptr;
  fn();
  if (!(c.*slot) && c.alive) c.*slot = std::move(fn);
}

void TweenService::Update() {
  if (_updating) return;
  _updating = true;
  const double now = _engine->time();
  for (std::size_t i = 0; i < _records.size(); ++i) {
    Record& r = _records[i];
    const std::uint8_t flags = r.flags;
    if (flags & (kKilled | kPaused | kFinished)) continue;
    if (flags & kSlow) {
      StepSlow(i, now);
      continue;
    }
    // A float written straight into memory, with no callbacks and no target.
    const double e = now - r.begin;
    if (e + kEpsilon < 0) continue;
    if (!(flags & kStarted)) {
      r.from = *r.field;
      if (flags & kRelative) r.to += r.from;
      r.flags |= kStarted;
    }
    float t;
    const bool done = Progress(r, e, t);
    const float k = EaseValue(r.ease, t);
    *r.field = Snap(Mix(r.from, r.to, k), flags & kSnap);
    if (done) {
      r.flags |= kFinished;
      Core& c = *_cores[i];
      c.complete = true;
      if (flags & kAutoKill) {
        r.flags |= kKilled;
        c.alive = false;
        _dirty = true;
      }
    }
  }
  if (_dirty) Compact();
  _updating = false;
}

void TweenService::StepSlow(std::size_t i, double now) {
  Core& c = *_cores[i];
  if (c.hasTarget && TargetGone(c)) {
    KillAt(i, false, false);
    return;
  }
  if (now - _records[i].begin + kEpsilon < 0) return;
  if (!(_records[i].flags & kStarted)) {
    Start(i);
    if (!c.alive || (_records[i].flags & (kPaused | kFinished))) return;
  }
  const Record& r = _records[i];
  float t;
  const bool done = Progress(r, std::max(0.0, now - r.begin), t);
  Apply(i, t, done);
  if (!c.alive) return;
  if (c.onUpdate) {
    Invoke(i, &Core::onUpdate);
    if (!c.alive) return;
  }
  if (done && !(_records[i].flags & kFinished)) Finish(i);
}

void TweenService::Start(std::size_t i) {
  Core& c = *_cores[i];
  _records[i].flags |= kStarted;
  const bool relative = _records[i].flags & kRelative;
  Transform* tr = c.transform;
  switch (_records[i].kind) {
    case Kind::FloatField: {
      Record& r = _records[i];
      r.from = *r.field;
      if (relative) r.to += r.from;
      break;
    }
    case Kind::Float: {
      auto* a = c.Get<float>();
      float from = a && a->get ? a->get() : _records[i].from;
      Record& r = _records[i];  // the getter may have made tweens
      r.from = from;
      if (relative) r.to += from;
      break;
    }
    case Kind::Int:
      if (auto* a = c.Get<int>(); a && a->get) c.intFrom = a->get();
      if (relative) c.intTo += c.intFrom;
      break;
    case Kind::Vec3:
      if (auto* a = c.Get<glm::vec3>(); a && a->get) c.from = glm::vec4(a->get(), 0.0f);
      if (relative) c.to += c.from;
      break;
    case Kind::Vec4:
      if (auto* a = c.Get<glm::vec4>(); a && a->get) c.from = a->get();
      if (relative) c.to += c.from;
      break;
    case Kind::Quat:
      if (auto* a = c.Get<glm::quat>(); a && a->get) c.quatFrom = a->get();
      if (relative) c.quatTo = c.quatFrom * c.quatTo;
      break;
    case Kind::Position:
    case Kind::Jump:
      c.from = glm::vec4(tr->position(), 0.0f);
      if (relative) c.to += c.from;
      break;
    case Kind::LocalPosition:
      c.from = glm::vec4(tr->localPosition(), 0.0f);
      if (relative) c.to += c.from;
      break;
    case Kind::Scale:
      c.from = glm::vec4(tr->localScale(), 0.0f);
      if (relative) c.to += c.from;
      break;
    case Kind::PositionAxis:
    case Kind::LocalPositionAxis: {
      glm::vec3 p = _records[i].kind == Kind::PositionAxis ? tr->position() : tr->localPosition();
      Record& r = _records[i];
      r.from = p[c.axis];
      if (relative) r.to += r.from;
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation:
      c.quatFrom = _records[i].kind == Kind::Rotation ? tr->rotation() : tr->localRotation();
      if (relative) c.quatTo = c.quatFrom * c.quatTo;
      break;
    case Kind::ShakePosition:
      c.from = glm::vec4(tr->localPosition(), 0.0f);
      c.shakePath = tween_detail::MakeShakePath(c.shakeSeed, _records[i].duration, c.shakeStrength,
                                                c.shakeVibrato, c.shakeRandomness, c.shakeFadeOut);
      break;
    case Kind::ShakeRotation:
      c.quatFrom = tr->localRotation();
      c.shakePath = tween_detail::MakeShakePath(c.shakeSeed, _records[i].duration, c.shakeStrength,
                                                c.shakeVibrato, c.shakeRandomness, c.shakeFadeOut);
      break;
  }
}

void TweenService::Apply(std::size_t i, float t, bool final) {
  Core& c = *_cores[i];
  const Record r = _records[i];  // a copy: setters may make tweens
  const float k = EaseValue(r.ease, t);
  const bool snap = r.flags & kSnap;
  Transform* tr = c.transform;
  switch (r.kind) {
    case Kind::FloatField:
      *r.field = Snap(Mix(r.from, r.to, k), snap);
      break;
    case Kind::Float:
      if (auto* a = c.Get<float>(); a && a->set) a->set(Snap(Mix(r.from, r.to, k), snap));
      break;
    case Kind::Int:
      if (auto* a = c.Get<int>(); a && a->set) {
        double v = c.intFrom * (1.0 - static_cast<double>(k)) + c.intTo * static_cast<double>(k);
        a->set(static_cast<int>(std::lround(v)));
      }
      break;
    case Kind::Vec3:
      if (auto* a = c.Get<glm::vec3>(); a && a->set)
        a->set(Snap(glm::vec3(Mix(c.from, c.to, k)), snap));
      break;
    case Kind::Vec4:
      if (auto* a = c.Get<glm::vec4>(); a && a->set) a->set(Snap(Mix(c.from, c.to, k), snap));
      break;
    case Kind::Quat:
      if (auto* a = c.Get<glm::quat>(); a && a->set) a->set(Turn(c.quatFrom, c.quatTo, k));
      break;
    case Kind::Position:
      tr->SetPosition(Snap(glm::vec3(Mix(c.from, c.to, k)), snap));
      break;
    case Kind::LocalPosition:
      tr->SetLocalPosition(Snap(glm::vec3(Mix(c.from, c.to, k)), snap));
      break;
    case Kind::PositionAxis: {
      glm::vec3 p = tr->position();
      p[c.axis] = Snap(Mix(r.from, r.to, k), snap);
      tr->SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      glm::vec3 p = tr->localPosition();
      p[c.axis] = Snap(Mix(r.from, r.to, k), snap);
      tr->SetLocalPosition(p);
      break;
    }
    case Kind::Rotation:
      tr->SetRotation(Turn(c.quatFrom, c.quatTo, k));
      break;
    case Kind::LocalRotation:
      tr->SetLocalRotation(Turn(c.quatFrom, c.quatTo, k));
      break;
    case Kind::Scale:
      tr->SetLocalScale(glm::vec3(Mix(c.from, c.to, k)));
      break;
    case Kind::Jump: {
      glm::vec3 p = Mix(glm::vec3(c.from), glm::vec3(c.to), k);
      p.y += tween_detail::JumpHeight(c.jumpPower, c.jumpCount, t);
      tr->SetPosition(Snap(p, snap));  // exact at both ends: no height there
      break;
    }
    case Kind::ShakePosition:
      if (final) {
        tr->SetLocalPosition(glm::vec3(c.from));
      } else {
        glm::vec3 offset = tween_detail::ShakeOffset(c.shakePath, r.ease, t);
        tr->SetLocalPosition(Snap(glm::vec3(c.from) + offset, snap));
      }
      break;
    case Kind::ShakeRotation:
      if (final) {
        tr->SetLocalRotation(c.quatFrom);
      } else {
        glm::vec3 offset = tween_detail::ShakeOffset(c.shakePath, r.ease, t);
        tr->SetLocalRotation(c.quatFrom * QuatFromEuler(offset));
      }
      break;
  }
}

void TweenService::Finish(std::size_t i) {
  Core& c = *_cores[i];
  _records[i].flags |= kFinished;
  c.complete = true;
  if (c.onComplete) {
    Invoke(i, &Core::onComplete);
    if (!c.alive) return;
  }
  if (_records[i].flags & kAutoKill) KillAt(i, false, true);
}

void TweenService::JumpToEnd(std::size_t i) {
  Core& c = *_cores[i];
  if (!(_records[i].flags & kStarted)) {
    Start(i);
    if (!c.alive) return;
  }
  const Record& r = _records[i];
  Apply(i, r.loops < 0 ? 1.0f : EndProgress(r), true);
  if (!c.alive) return;
  if (c.onUpdate) {
    Invoke(i, &Core::onUpdate);
    if (!c.alive) return;
  }
  if (_records[i].flags & kFinished) return;  // finished inside its own update
  _records[i].flags |= kFinished;
  c.complete = true;
  if (c.onComplete) Invoke(i, &Core::onComplete);
}

void TweenService::KillAt(std::size_t i, bool complete, bool notify) {
  Core& c = *_cores[i];
  if (!c.alive) return;
  if (complete && !(_records[i].flags & kFinished)) {
    if (c.hasTarget && TargetGone(c)) {
      notify = false;  // nothing of it may be touched any more
    } else {
      JumpToEnd(i);
      if (!c.alive) return;  // killed by its own callbacks (OnKill has run)
    }
  }
  c.alive = false;
  _records[i].flags |= kKilled;
  _dirty = true;
  if (notify && c.onKill) {
    std::function<void()> fn = std::move(c.onKill);
    c.onKill = nullptr;
    fn();
  }
}

int TweenService::KillAll(bool complete) {
  int killed = 0;
  // Kill callbacks may make tweens, which are killed too; a runaway chain is cut off.
  const std::size_t limit = _records.size() * 16 + 4096;
  for (std::size_t i = 0; i < _records.size(); ++i) {
    if (i >= limit) {
      Log::Warning("KillAll stopped: kill callbacks keep making tweens");
      break;
    }
    if (!_cores[i]->alive) continue;
    KillAt(i, complete, true);
    ++killed;
  }
  return killed;
}

int TweenService::KillTarget(const Object& object, bool complete) {
  int killed = 0;
  for (std::size_t i = 0; i < _records.size(); ++i) {
    const Core& c = *_cores[i];
    if (!c.alive || !c.hasTarget || c.targetRaw != &object) continue;
    KillAt(i, complete, true);
    ++killed;
  }
  return killed;
}

int TweenService::ActiveCount() const {
  int n = 0;
  for (const auto& c : _cores) n += c->alive ? 1 : 0;
  return n;
}

void TweenService::Compact() {
  std::size_t w = 0;
  const std::size_t n = _records.size();
  // The list of the dead is kept between compactions (taken out while in use, since releasing
  // callbacks may reach the service again), so a compaction allocates nothing once it has grown.
  std::vector<std::shared_ptr<Core>> dead = std::move(_dead);
  dead.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (_records[i].flags & kKilled) {
      dead.push_back(std::move(_cores[i]));
      continue;
    }
    if (w != i) {
      _records[w] = _records[i];
      _cores[w] = std::move(_cores[i]);
    }
    _cores[w]->index = static_cast<std::uint32_t>(w);
    ++w;
  }
  _records.resize(w);
  _cores.resize(w);
  _dirty = false;
  // Callbacks are dropped last: their captures may hold handles of their own.
  for (auto& core : dead) core->Release();
  for (auto& core : dead)
    if (core.use_count() == 1 && _spare.size() < kSpareCores) _spare.push_back(std::move(core));
  dead.clear();
  if (dead.capacity() > _dead.capacity()) _dead = std::move(dead);
}

}  // namespace gs
