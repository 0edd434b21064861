// Rect transforms: the layout of an interface element inside its parent's rectangle.
//
// All sizes and positions are in reference units of the canvas (1080x1920 by default), y up.
// The element's rectangle is sizeDelta plus the part of the parent's rectangle between anchorMin
// and anchorMax; its pivot (0..1 in the rectangle) sits at anchoredPosition from the anchor
// reference point (the point between the anchors chosen by the pivot).
//
// The object's Transform stays the truth for position, rotation and scale: localPosition is the
// pivot relative to the parent's pivot, so the canvas root (at the screen centre, scaled by the
// canvas scale factor) makes world positions of interface objects screen pixels. Position,
// scale and z-rotation tweens on the Transform therefore work on interface elements, and
// anchoredPosition is read from and written to the Transform.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gs {

class Object;
class Canvas;

// An axis-aligned rectangle (min corner, max corner).
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// All layout values of an element at once (for scene builders).
struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

class RectTransform : public Behaviour<RectTransform> {
 public:
  glm::vec2 anchorMin() const { return _layout.anchorMin; }
  glm::vec2 anchorMax() const { return _layout.anchorMax; }
  glm::vec2 pivot() const { return _layout.pivot; }
  glm::vec2 sizeDelta() const { return _layout.sizeDelta; }
  // These keep anchoredPosition (the rectangle moves with the new anchors or pivot).
  void SetAnchorMin(glm::vec2 a);
  void SetAnchorMax(glm::vec2 a);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 p);
  void SetSizeDelta(glm::vec2 s);
  // Stretches the element over its parent's rectangle with margins (left, bottom, right, top).
  void Stretch(glm::vec4 margins = glm::vec4(0.0f));

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  void Set(const RectLayout& layout);
  RectLayout layout() const;

  // The element's size, and its rectangle around the pivot, in its own (reference) units.
  glm::vec2 size() const;
  UiRect rect() const;
  // Sets sizeDelta so that the size along the axis becomes SIZE.
  void SetSize(glm::vec2 size);

  // The four corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The screen-space bounds of the corners: x0, y0, x1, y1 in pixels.
  glm::vec4 ScreenRect() const;
  glm::vec2 ScreenCenter() const;
  // A screen point in the element's own units, relative to its pivot.
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // Moves the pivot to a screen point (pixels), keeping the object's z.
  void SetScreenPosition(glm::vec2 screen);

  // The canvas this element is drawn on (nearest ancestor with a Canvas), or null.
  Canvas* canvas() const;

 private:
  // anchors, pivot and sizeDelta; the anchored position lives in the Transform
  RectLayout _layout;
};

// Adds a RectTransform with LAYOUT to OBJECT (whose parent must already be set).
RectTransform& AddRectTransform(Object& object, const RectLayout& layout);

// Size and pivot of the rectangle an object offers its children: a canvas gives its own size,
// an element its rectangle, any other object passes its parent's on.
struct ParentRect {
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
};
ParentRect RectOfObject(const Object& object);

// The screen rectangle (x0, y0, x1, y1 pixels, bottom-left origin) of an interface element; false
// if the object has no RectTransform under a canvas.
bool ScreenRectOf(const Object& object, glm::vec4& rect);

}  // namespace gs
