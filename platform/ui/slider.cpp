// Sliders: value, fill rectangle and pointer control.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace gs {

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it counts as 0. A reversed range works: from 10 to 0,
  // the value 8 gives -2 / -10 = 0.2.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::SetValue(float value) {
  float before = _value;
  SetValueWithoutNotify(value);
  // Compares the stored result, not the argument, so a request that clamps or rounds back to the
  // old value raises nothing.
  if (_value != before) onValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
  // std::clamp requires its lower bound not to exceed the upper one, so a reversed range is sorted
  // first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  _value = value;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    glm::vec2 a0 = fillRect->anchorMin(), a1 = fillRect->anchorMax();
    // Only the x anchors move; the y anchors are kept as the scene set them.
    fillRect->SetAnchors(glm::vec2(0.0f, a0.y), glm::vec2(t, a1.y));
  }
  if (handleRect) {
    glm::vec2 a0 = handleRect->anchorMin(), a1 = handleRect->anchorMax();
    handleRect->SetAnchors(glm::vec2(t, a0.y), glm::vec2(t, a1.y));
  }
}

void Slider::Awake() {
  UpdateVisuals();
}

bool Slider::HandlesPointer(EventTriggerType type) const {
  // BeginDrag is claimed although OnPointerEvent ignores it, so the event stops here instead of
  // going to a handler further up.
  return interactable && (type == EventTriggerType::PointerDown ||
                          type == EventTriggerType::BeginDrag || type == EventTriggerType::Drag);
}

void Slider::OnPointerEvent(EventTriggerType type, const PointerEventData& data) {
  if (!interactable || type == EventTriggerType::BeginDrag) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  UiRect r = rt->rect();
  if (r.size().x <= 0.0f) return;
  glm::vec2 local = rt->ScreenToLocal(data.position);
  // For a rectangle from -50 to 50, a press at local x 25 gives 75 / 100 = 0.75. Dragging past
  // either end holds at 0 or 1.
  SetNormalizedValue(std::clamp((local.x - r.min.x) / r.size().x, 0.0f, 1.0f));
}

void Slider::RemapReferences(const CloneMap& map) {
  // Copied pointers would still name the source's rectangles, so both go through the clone map.
  fillRect = map.Map(fillRect);
  handleRect = map.Map(handleRect);
}

}  // namespace gs
