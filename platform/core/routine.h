// Timed routines: C++20 coroutines owned by a component.
//
// Timing rules (the rest of the engine and the game rely on them):
//  - A routine starts eagerly: its first step runs inside the call that creates it, up to its first
//    co_await. Give it to Component::StartRoutine so it is owned and resumed.
//  - `co_await Wait{s}` resumes it on the first frame after the current one whose game time is at
//    least (time of the frame it waited in) + s. With the 1/60 s simulated clock, Wait{0.5} from a
//    frame at t resumes in the frame at t + 0.5 exactly (30 frames later). Wait{0} is one frame.
//  - `co_await NextFrame{}` resumes it on the next frame.
//  - `co_await WaitUntil{pred}` checks pred once per frame from the next frame on and resumes it
//    in the first frame where pred() is true.
//  - `co_await std::move(otherRoutine)` waits until that routine (already started) has finished;
//    the nested routine is resumed by the same owner.
//  - Routines are resumed in step 5 of the frame, in the order their components were created and,
//    within one component, in the order they were started. A routine stops (its frame is destroyed,
//    its locals are cleaned up) when its component is disabled or destroyed, or on StopRoutine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/coro.h"

namespace gs {

struct Wait {
  double seconds = 0;
};
struct NextFrame {};
// Waits until a condition holds. It keeps only a ticket; the condition waits in a table until
// the routine takes it. GCC 12 may destroy a co_await operand (and a lambda made inside it) twice,
// so a condition written in place may capture only what is trivially destroyed (references,
// pointers, numbers); one that captures owning values (strings, shared pointers) must be a named
// local first:  auto ready = [name] { ... }; co_await WaitUntil{ready};
class WaitUntil {
 public:
  template <class F>
  requires(std::is_lvalue_reference_v<F> ||
           std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
      WaitUntil(F&& condition)  // NOLINT: used as WaitUntil{[..]{...}}
      : WaitUntil(std::function<bool()>(std::forward<F>(condition)), 0) {}
  ~WaitUntil();
  WaitUntil(const WaitUntil&) = delete;
  WaitUntil& operator=(const WaitUntil&) = delete;
  std::function<bool()> Take() const;

 private:
  WaitUntil(std::function<bool()> condition, int);
  std::uint64_t _ticket;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, Frame, Until, Child };

  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double due = 0;               // for Seconds
    long long waitFrame = 0;      // frame in which the wait began
    std::function<bool()> until;  // for Until
    Handle child;                 // for Child (owned)
    bool failed = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }

    struct WaitAwaiter {
      promise_type* p;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(Wait w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil&& w);
    WaitAwaiter await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }

  // Resumes the routine if its wait is over at (now, frame). Returns true once it has finished.
  bool Step(double now, long long frame);

  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }

  Handle Release() { return std::exchange(_h, {}); }

 private:
  static bool StepHandle(Handle h, double now, long long frame);
  Handle _h;
};

}  // namespace gs
