// The tween service of one engine: owns every tween and advances them in step 6 of the frame.
//
// Reach it with engine.Service<TweenService>() (the Tween factories do this for you). The rules
// of timing, loops, callbacks and targets are written at the top of tween.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"

namespace gs {

class TweenService : public EngineService {
 public:
  explicit TweenService(Engine& engine);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // The ease given to tweens made from now on that set none (OutQuad at first).
  void SetDefaultEase(Ease ease) { _defaultEase = ease; }
  Ease defaultEase() const { return _defaultEase; }

  // Kills every tween in the order they were made, tweens made by the kill callbacks included.
  // With COMPLETE each first jumps to its end (see Tween::Kill). Returns how many were killed.
  int KillAll(bool complete = false);
  // Kills every tween whose target is OBJECT. Returns how many were killed.
  int KillTarget(const Object& object, bool complete = false);
  // Tweens alive: running, waiting out a delay, paused or finished and kept.
  int ActiveCount() const;

  // One advance of every tween (the engine runs it as frame step 6).
  void Update();

  Engine& engine() const { return *_engine; }

 private:
  friend class Tween;
  using Record = tween_detail::Record;
  using Core = tween_detail::Core;

  // Adds a tween of KIND starting now; the caller fills in the rest.
  Tween Add(tween_detail::Kind kind, float duration);
  // Adds a tween of TRANSFORM's engine that acts on it and targets its object.
  static Tween AddTransform(tween_detail::Kind kind, Transform& transform, float duration);
  void StepSlow(std::size_t i, double now);
  // Captures start values (may run a getter).
  void Start(std::size_t i);
  // Writes the value at loop progress T (raw time, 0..1); FINAL writes the exact end value.
  void Apply(std::size_t i, float t, bool final);
  // The end of the tween was reached: OnComplete, then the auto-kill.
  void Finish(std::size_t i);
  // Marks the tween dead; runs OnKill when NOTIFY.
  void KillAt(std::size_t i, bool complete, bool notify);
  // Jumps to the end value: OnUpdate, OnComplete (no kill).
  void JumpToEnd(std::size_t i);
  bool TargetGone(const Core& core) const;
  void Compact();
  void Invoke(std::size_t i, std::function<void()> Core::*slot);

  Engine* _engine;
  Engine::StepId _step = 0;
  Ease _defaultEase = Ease::OutQuad;
  std::vector<Record> _records;               // in creation order
  std::vector<std::shared_ptr<Core>> _cores;  // parallel to _records
  std::vector<std::shared_ptr<Core>> _dead;   // scratch of Compact, kept for its capacity
  // Cores of killed tweens that no handle holds, for Add to use again (the HUD's counters and
  // the brush start tweens all the time).
  static constexpr std::size_t kSpareCores = 64;
  std::vector<std::shared_ptr<Core>> _spare;
  bool _updating = false;
  bool _dirty = false;  // some record is dead
};

}  // namespace gs
