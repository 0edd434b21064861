// A progress reporter: Report(value) hands each value to the subscribers as (sender, value), at
// once and in order, on the caller's (main) thread.
#pragma once

#include "platform/core/event.h"

namespace quorvel {

template <class T>
class ProgressReporter {
 public:
  using Handler = typename gs::Event<const ProgressReporter&, T>::Handler;

  gs::SubscriptionId Subscribe(Handler handler) { return _changed.Subscribe(std::move(handler)); }
  void Unsubscribe(gs::SubscriptionId id) { _changed.Unsubscribe(id); }
  bool HasListeners() const { return _changed.HasListeners(); }

  void Report(T value) const {
    if (_changed.HasListeners()) _changed.Raise(*this, value);
  }

 private:
  gs::Event<const ProgressReporter&, T> _changed;
};

}  // namespace quorvel
