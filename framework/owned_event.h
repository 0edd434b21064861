// An event that everyone may subscribe to but only its owner may raise: the owner's handlers
// list is a gs::Event (replaced as a whole on every change, raised only when someone listens).
#pragma once

#include <utility>

#include "platform/core/event.h"

namespace quorvel {

template <class Owner, class... Args>
class OwnedEvent {
 public:
  using Handler = typename gs::Event<Args...>::Handler;
  gs::SubscriptionId Subscribe(Handler handler) { return _event.Subscribe(std::move(handler)); }
  void Unsubscribe(gs::SubscriptionId id) { _event.Unsubscribe(id); }
  bool HasListeners() const { return _event.HasListeners(); }
  std::size_t ListenerCount() const { return _event.ListenerCount(); }

 private:
  friend Owner;
  void Raise(Args... args) const {
    if (_event.HasListeners()) _event.Raise(args...);
  }
  gs::Event<Args...> _event;
};

}  // namespace quorvel
