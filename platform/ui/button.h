// Buttons: call their action when tapped (pointer down and up on the button). While pressed the
// button's graphic is tinted.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

namespace gs {

class Graphic;

class Button : public Behaviour<Button>, public PointerHandler {
 public:
  bool interactable = true;
  bool tapSound = true;  // a soft tap is heard on each click
  glm::vec4 pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  Event<> onClick;

  // Adds an action to run on every tap.
  SubscriptionId AddListener(std::function<void()> action) {
    return onClick.Subscribe(std::move(action));
  }
  // Taps the button from code (as a finished click would).
  void Click();
  bool pressed() const { return _pressed; }

  bool HandlesPointer(EventTriggerType type) const override;
  void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void SetPressed(bool pressed);
  bool _pressed = false;
  glm::vec4 _restColor{1.0f};
};

}  // namespace gs
