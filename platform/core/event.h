// Multicast events: a list of callbacks that can be subscribed to, unsubscribed from and raised.
// The list is replaced as a whole on every change, so a handler may (un)subscribe while the
// event is being raised without disturbing the raise in progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gs {

// Identifies one subscription so it can be removed again.
using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    auto next = std::make_shared<List>(_list ? *_list : List{});
    SubscriptionId id = ++_nextId;
    next->push_back({id, std::move(handler)});
    _list = std::move(next);
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    if (!_list) return;
    auto next = std::make_shared<List>();
    for (const auto& entry : *_list)
      if (entry.id != id) next->push_back(entry);
    _list = next->empty() ? nullptr : std::move(next);
  }

  // Whether anyone listens: raising an event nobody listens to does nothing.
  bool HasListeners() const { return _list && !_list->empty(); }
  std::size_t ListenerCount() const { return _list ? _list->size() : 0; }

  void Raise(Args... args) const {
    auto snapshot = _list;  // handlers may change the list; this raise keeps its own copy
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.handler(args...);
  }

  void Clear() { _list.reset(); }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> _list;
  SubscriptionId _nextId = 0;
};

}  // namespace gs
