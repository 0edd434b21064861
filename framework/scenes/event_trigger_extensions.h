// ExtensionMethods on event triggers: add a callback for an event type (to the first entry of
// that type, or to a new entry appended at the end), remove one (from the first entry of that
// type only; the entry stays even when it is left empty), remove every entry.
#pragma once

#include "platform/ui/event_trigger.h"
#include "platform/ui/pointer_events.h"

namespace quorvel::ExtensionMethods {

void AddListener(gs::EventTrigger& trigger, gs::EventTriggerType triggerType,
                 const gs::EventCallback& action);
void RemoveListener(gs::EventTrigger& trigger, gs::EventTriggerType triggerType,
                    const gs::EventCallback& action);
void RemoveAllListeners(gs::EventTrigger& trigger);

}  // namespace quorvel::ExtensionMethods
