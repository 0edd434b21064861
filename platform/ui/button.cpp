// Buttons: press tint and the tap action.
#include "platform/ui/button.h"

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace gs {

bool Button::HandlesPointer(EventTriggerType type) const {
  return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp ||
         type == EventTriggerType::PointerClick || type == EventTriggerType::PointerExit;
}

void Button::OnPointerEvent(EventTriggerType type, const PointerEventData&) {
  switch (type) {
    case EventTriggerType::PointerDown:
      if (interactable) SetPressed(true);
      break;
    case EventTriggerType::PointerUp:
    case EventTriggerType::PointerExit:
      SetPressed(false);
      break;
    case EventTriggerType::PointerClick:
      if (interactable) Click();
      break;
    default:
      break;
  }
}

void Button::Click() {
  onClick.Raise();
  // After the action, so the sound switch's own tap is heard when it turns the sound on.
  if (tapSound) Audio::Play(Sound::Tap);
}

void Button::OnDisable() {
  SetPressed(false);
}

void Button::SetPressed(bool pressed) {
  if (pressed == _pressed) return;
  _pressed = pressed;
  auto* graphic = gameObject().GetComponent<Graphic>();
  if (!graphic) return;
  if (pressed) {
    _restColor = graphic->color;
    graphic->color = _restColor * pressedTint;
  } else {
    graphic->color = _restColor;
  }
}

}  // namespace gs
