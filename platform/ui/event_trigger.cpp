// Event triggers: run the callbacks of every entry of the event's type, in list order.
#include "platform/ui/event_trigger.h"

namespace gs {

const char* EventTriggerTypeName(EventTriggerType type) {
  switch (type) {
    case EventTriggerType::PointerDown:
      return "PointerDown";
    case EventTriggerType::PointerUp:
      return "PointerUp";
    case EventTriggerType::PointerClick:
      return "PointerClick";
    case EventTriggerType::BeginDrag:
      return "BeginDrag";
    case EventTriggerType::Drag:
      return "Drag";
    case EventTriggerType::EndDrag:
      return "EndDrag";
    case EventTriggerType::PointerEnter:
      return "PointerEnter";
    case EventTriggerType::PointerExit:
      return "PointerExit";
  }
  return "?";
}

void EventTrigger::OnPointerEvent(EventTriggerType type, const PointerEventData& data) {
  // A callback may change the list (or destroy this object): run over a copy.
  std::vector<EventTriggerEntry> entries = triggers;
  for (const auto& entry : entries) {
    if (entry.eventID != type) continue;
    for (const auto& callback : entry.callback) callback(data);
  }
}

}  // namespace gs
