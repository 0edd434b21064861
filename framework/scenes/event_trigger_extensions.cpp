// Managing the callbacks of an event trigger.
#include "framework/scenes/event_trigger_extensions.h"

#include <algorithm>

namespace quorvel::ExtensionMethods {
namespace {
// Keeps callbacks grouped by event type in a trigger's entry list. Adding and removing both start
// from this search for the first entry of the type, so they leave a later entry of the same type
// alone. The pointer it returns points into the list itself and must be used before the list
// changes.
gs::EventTriggerEntry* FirstOfType(gs::EventTrigger& trigger, gs::EventTriggerType type) {
  auto it = std::find_if(trigger.triggers.begin(), trigger.triggers.end(),
                         [type](const gs::EventTriggerEntry& e) { return e.eventID == type; });
  return it == trigger.triggers.end() ? nullptr : &*it;
}
}  // namespace

void AddListener(gs::EventTrigger& trigger, gs::EventTriggerType triggerType,
                 const gs::EventCallback& action) {
  if (auto* entry = FirstOfType(trigger, triggerType)) {
    entry->callback.push_back(action);
    return;
  }
  gs::EventTriggerEntry entry;
  entry.eventID = triggerType;
  entry.callback.push_back(action);
  trigger.triggers.push_back(std::move(entry));
}

void RemoveListener(gs::EventTrigger& trigger, gs::EventTriggerType triggerType,
                    const gs::EventCallback& action) {
  auto* entry = FirstOfType(trigger, triggerType);
  if (!entry) return;
  // Like removing one listener from a callback list: the first registration of it goes.
  auto it = std::find(entry->callback.begin(), entry->callback.end(), action);
  // With callbacks A, B, A, removing A leaves B, A. An action that is not registered changes
  // nothing, as end() must not be erased.
  if (it != entry->callback.end()) entry->callback.erase(it);
}

void RemoveAllListeners(gs::EventTrigger& trigger) {
  trigger.triggers.clear();
}

}  // namespace quorvel::ExtensionMethods
