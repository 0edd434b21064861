// Graphics: interface components that draw into the canvas's quad list (images, labels, UI-space
// particles), and the context that the canvas walk hands them.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace gs {

class Canvas;

struct UiDrawContext {
  DrawLists& lists;
  const Canvas& canvas;
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1 pixels
  float alpha = 1.0f;                        // product of the CanvasGroup alphas above

  // A quad for a rectangle given in the element's own units (relative to its pivot): its screen
  // centre, size and z rotation follow the element's transform (and every parent's).
  UiQuad QuadFor(const Object& element, const UiRect& local) const;
  UiQuad QuadFor(const glm::mat4& localToWorld, const UiRect& local) const;
  void Add(UiQuad quad);
};

// Anything drawn during the canvas walk.
class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void DrawUi(UiDrawContext& context) = 0;
};

class Graphic : public Component, public UiDrawable {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // Whether the screen point hits this graphic (its rectangle by default).
  virtual bool HitTest(glm::vec2 screen) const;
  RectTransform* rectTransform() const;
};

// Screen pixels per local unit of an object along its x axis (canvas scale times every scale).
float PixelsPerUnit(const glm::mat4& localToWorld);

}  // namespace gs
