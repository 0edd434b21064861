// Timed routine stepping: which waits are over, and nested routines.
#include "platform/core/routine.h"

#include <exception>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace gs {
namespace {
// Tolerance for comparing frame times that are sums of binary fractions.
constexpr double kTimeEpsilon = 1e-7;
// Conditions parked under their ticket from the construction of a WaitUntil until Take() or its
// destructor removes them.
std::unordered_map<std::uint64_t, std::function<bool()>>& PendingConditions() {
  static std::unordered_map<std::uint64_t, std::function<bool()>> pending;
  return pending;
}
std::uint64_t gNextTicket = 0;
}  // namespace

WaitUntil::WaitUntil(std::function<bool()> condition, int) : _ticket(++gNextTicket) {
  PendingConditions().emplace(_ticket, std::move(condition));
}

// Erasing an absent ticket does nothing, so this is harmless after Take() and when the same
// operand is destroyed twice.
WaitUntil::~WaitUntil() {
  PendingConditions().erase(_ticket);
}

// Hands the condition over once; a second call finds no entry and returns an empty function, which
// StepHandle counts as a condition that holds.
std::function<bool()> WaitUntil::Take() const {
  auto& pending = PendingConditions();
  auto it = pending.find(_ticket);
  if (it == pending.end()) return nullptr;
  auto condition = std::move(it->second);
  pending.erase(it);
  return condition;
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Engine::FailCurrent(std::string("a timed routine stopped with an error: ") + e.what());
  } catch (...) {
    Engine::FailCurrent("a timed routine stopped with an unknown error");
  }
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Wait w) {
  waitKind = WaitKind::Seconds;
  waitFrame = Time::Frame();
  due = Time::Now() + (w.seconds > 0 ? w.seconds : 0);
  return {this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  waitKind = WaitKind::Frame;
  waitFrame = Time::Frame();
  return {this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil&& w) {
  waitKind = WaitKind::Until;
  waitFrame = Time::Frame();
  until = w.Take();
  return {this};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  if (child) child.destroy();
  child = nested.Release();
  // An empty or already finished nested routine turns into a one-frame wait, so the parent still
  // suspends until the next frame.
  waitKind = child && !child.done() ? WaitKind::Child : WaitKind::Frame;
  waitFrame = Time::Frame();
  return {this};
}

bool Routine::StepHandle(Handle h, double now, long long frame) {
  if (!h || h.done()) return true;
  auto& p = h.promise();
  bool ready = false;
  switch (p.waitKind) {
    case WaitKind::None:
      ready = true;
      break;
    case WaitKind::Seconds:
      // With due at 0.5, a clock sum of 0.49999995 still counts, since adding 1e-7 passes it;
      // otherwise the wait would slip a frame.
      ready = frame > p.waitFrame && now + kTimeEpsilon >= p.due;
      break;
    case WaitKind::Frame:
      ready = frame > p.waitFrame;
      break;
    case WaitKind::Until:
      ready = frame > p.waitFrame && (!p.until || p.until());
      break;
    case WaitKind::Child:
      // The child steps first, and when it finishes the parent resumes in this same frame.
      ready = StepHandle(p.child, now, frame);
      if (ready) {
        p.child.destroy();
        p.child = {};
      }
      break;
  }
  if (!ready) return false;
  // Cleared before resuming, because the body sets its next wait inside resume() and clearing
  // afterwards would wipe it.
  p.waitKind = WaitKind::None;
  p.until = nullptr;
  h.resume();
  return h.done();
}

bool Routine::Step(double now, long long frame) {
  return StepHandle(_h, now, frame);
}

}  // namespace gs
