// Screen-space canvases: the root of an interface tree. A canvas lays its tree out in reference
// units (1080x1920 by default) and scales it to the screen.
//
// Scale rule: the factor is the geometric mean of the width and height ratios,
// exp(lerp(log(W / refW), log(H / refH), matchWidthOrHeight)) with match 0.5 by default. On a
// 9:16 screen the reference fits exactly; on a wider screen the canvas gets wider than the
// reference and shorter, on a taller one narrower and taller. Elements anchored to edges stay on
// their edges; centred ones stay centred.
//
// The canvas object is a root object; the canvas places it at the screen centre and scales it,
// so that world positions inside the tree are screen pixels (origin bottom-left).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gs {

class Canvas : public Behaviour<Canvas> {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
  int sortingOrder = 0;             // larger canvases draw on top and get pointer events first

  // Pixels per reference unit.
  float scaleFactor() const;
  // The canvas rectangle in reference units.
  glm::vec2 size() const;
  // Follows the current screen size: places and scales the root, and keeps every element's
  // anchoredPosition when the canvas size changes. Runs every frame (input step) and on demand.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureLaidOut() const;
  glm::vec2 ComputeSize(float& scale) const;
  mutable bool _laidOut = false;
  mutable glm::vec2 _size{0.0f};
  mutable float _scale = 1.0f;
  mutable int _screenW = 0, _screenH = 0;
};

// Fades a whole subtree and can make it ignore the pointer.
class CanvasGroup : public Behaviour<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

// Clips the drawing and hit testing of its children to its own screen rectangle.
class RectMask : public Behaviour<RectMask> {};

}  // namespace gs
