// Images: one quad each, carrying the sprite, rounded corners and fill to the renderer.
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace gs {

// Draws the image as a single quad, shrinking the rectangle first if the sprite's aspect must be
// kept. Nothing is added without a RectTransform, with a fully transparent colour or with an empty
// fill.
void Image::DrawUi(UiDrawContext& context) {
  auto* rt = rectTransform();
  if (!rt || color.a <= 0.0f) return;
  UiRect r = rt->rect();
  if (preserveAspect && sprite && sprite->height() > 0) {
    float uw = (uvRect.z - uvRect.x) * static_cast<float>(sprite->width());
    float vh = (uvRect.w - uvRect.y) * static_cast<float>(sprite->height());
    float aspect = vh != 0.0f ? uw / vh : 1.0f;
    // A 200x100 rectangle with aspect 1 has the ratio 2, so the height limits the fit and the
    // result is 100x100 about the same centre.
    glm::vec2 s = r.size();
    glm::vec2 fit =
        s.x / s.y > aspect ? glm::vec2(s.y * aspect, s.y) : glm::vec2(s.x, s.x / aspect);
    glm::vec2 c = r.center();
    r = {c - fit * 0.5f, c + fit * 0.5f};
  }
  glm::mat4 m = transform().localToWorld();
  UiQuad q = context.QuadFor(m, r);
  q.color = color;
  q.cornerRadius = cornerRadius * PixelsPerUnit(m);
  q.texture = sprite;
  q.uvMin = glm::vec2(uvRect.x, uvRect.y);
  q.uvMax = glm::vec2(uvRect.z, uvRect.w);
  q.fill = fillMethod;
  q.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (q.fill != FillMode::None && q.fillAmount <= 0.0f) return;
  context.Add(std::move(q));
}

}  // namespace gs
