// Pointer events of the interface: their kinds, the data handed to handlers, and the interface a
// component implements to receive them. The interface's event system (UiService) finds the
// topmost raycast-target graphic under the pointer and sends each event to the nearest object,
// from that graphic up through its parents, that has a handler for that kind of event.
#pragma once

#include <glm/glm.hpp>

namespace gs {

class Object;

enum class EventTriggerType {
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  PointerEnter,
  PointerExit,
};

const char* EventTriggerTypeName(EventTriggerType type);

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // movement since last frame
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  Object* hitObject = nullptr;    // the graphic under the pointer now (may be null)
  Object* pressObject = nullptr;  // the handler that took the press
  bool dragging = false;
  int pointerId = 0;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(EventTriggerType type) const = 0;
  virtual void OnPointerEvent(EventTriggerType type, const PointerEventData& data) = 0;
};

}  // namespace gs
