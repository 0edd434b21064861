// Event triggers: an ordered list of entries, each a pointer-event type with a list of callbacks.
// When an event reaches the trigger, every entry of that type runs its callbacks, entries in list
// order and callbacks in list order. Entries can be added and changed in code at any time.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace gs {

// A callback with an identity: copies of one EventCallback compare equal, so the same callback
// can be removed again. Made from any callable taking the event data (or nothing).
class EventCallback {
 public:
  using Function = std::function<void(const PointerEventData&)>;
  EventCallback() = default;
  template <class F>
  requires std::is_invocable_v<F&, const PointerEventData&> EventCallback(F f)
      : _fn(std::make_shared<Function>(std::move(f))) {}
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_invocable_v<F&, const PointerEventData&>)
      EventCallback(F f)
      : _fn(std::make_shared<Function>(
            [g = std::move(f)](const PointerEventData&) mutable { g(); })) {}

  void operator()(const PointerEventData& data) const {
    if (_fn && *_fn) (*_fn)(data);
  }
  explicit operator bool() const { return _fn != nullptr; }
  bool operator==(const EventCallback& other) const { return _fn == other._fn; }

 private:
  std::shared_ptr<Function> _fn;
};

struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  std::vector<EventCallback> callback;
};

class EventTrigger : public Behaviour<EventTrigger>, public PointerHandler {
 public:
  std::vector<EventTriggerEntry> triggers;

  // A trigger takes every kind of pointer event (so events stop here even without an entry).
  bool HandlesPointer(EventTriggerType) const override { return true; }
  void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override;
};

}  // namespace gs
