// Graphics: hit testing and the quads of element rectangles.
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace gs {

// Turns element rectangles into screen quads and tests screen points against elements. QuadFor
// reduces a transform to a centre, a size and a z rotation; Add then applies the alpha and clip of
// the canvas walk before the quad joins the draw list. PixelsPerUnit measures the x axis alone, so
// under uneven scaling it ignores the y scale.
float PixelsPerUnit(const glm::mat4& m) {
  return glm::length(glm::vec2(m[0]));
}

UiQuad UiDrawContext::QuadFor(const Object& element, const UiRect& local) const {
  return QuadFor(element.transform().localToWorld(), local);
}

UiQuad UiDrawContext::QuadFor(const glm::mat4& m, const UiRect& local) const {
  glm::vec2 ax(m[0]), ay(m[1]);
  glm::vec2 c = local.center();
  glm::vec2 center(m * glm::vec4(c, 0.0f, 1.0f));
  glm::vec2 size = local.size() * glm::vec2(glm::length(ax), glm::length(ay));
  UiQuad q;
  q.min = center - size * 0.5f;
  q.max = center + size * 0.5f;
  q.rotation = std::atan2(ax.y, ax.x);
  q.clip = clip;
  return q;
}

void UiDrawContext::Add(UiQuad quad) {
  quad.color.a *= alpha;
  if (quad.color.a <= 0.0f) return;
  if (quad.max.x < clip.x || quad.min.x > clip.z || quad.max.y < clip.y || quad.min.y > clip.w) {
    // min and max describe the quad before rotation, so a turned quad may still reach into the
    // mask and is kept.
    if (quad.rotation == 0.0f) return;  // wholly outside the mask
  }
  quad.clip = glm::vec4(std::max(quad.clip.x, clip.x), std::max(quad.clip.y, clip.y),
                        std::min(quad.clip.z, clip.z), std::min(quad.clip.w, clip.w));
  lists.ui.push_back(std::move(quad));
}

RectTransform* Graphic::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(glm::vec2 screen) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace gs
