// Save outcomes passed on to their listeners.
#include "platform/services/save_report.h"

namespace gs {

// Wraps each save result in a SaveOutcome and raises it on one shared event, created on first use.
// Without listeners, no outcome is built.
Event<const SaveOutcome&>& SaveReport::Outcomes() {
  static Event<const SaveOutcome&> outcomes;
  return outcomes;
}

void SaveReport::Saved(std::string_view file) {
  if (Outcomes().HasListeners()) Outcomes().Raise({std::string(file), true, {}});
}

void SaveReport::Failed(std::string_view file, std::string_view problem) {
  if (Outcomes().HasListeners()) Outcomes().Raise({std::string(file), false, std::string(problem)});
}

}  // namespace gs
