// Sliders: a value between min and max shown by a fill rectangle (its right anchor follows the
// normalised value) and optionally a handle. Interactable sliders follow the pointer when pressed
// or dragged.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

namespace gs {

class RectTransform;

class Slider : public Behaviour<Slider>, public PointerHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = false;
  RectTransform* fillRect = nullptr;    // anchored from 0 to the normalised value in x
  RectTransform* handleRect = nullptr;  // anchored at the normalised value in x
  Event<float> onValueChanged;

  float value() const { return _value; }
  // Clamps to [min, max] (rounded with wholeNumbers), moves the fill and raises onValueChanged if
  // the value changed.
  void SetValue(float value);
  // Sets the value without raising onValueChanged.
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool HandlesPointer(EventTriggerType type) const override;
  void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  void UpdateVisuals();
  float _value = 0.0f;
};

}  // namespace gs
