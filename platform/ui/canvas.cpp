// Canvases: the scale rule, placing the root on the screen and keeping layouts across resizes.
#include "platform/ui/canvas.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"

namespace gs {
namespace {

// Fits a canvas to the screen: the screen size gives a scale and a rectangle in reference units,
// and the root is centred and scaled to match. Refresh does the work, and the size and scale
// getters run it first if no layout has happened yet. When the rectangle changes, the anchored
// positions gathered from the whole tree are written back once the new size is stored.
void CollectRects(Object& o, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
  for (Object* child : o.children()) {
    if (auto* rt = child->GetComponent<RectTransform>())
      out.emplace_back(rt, rt->anchoredPosition());
    CollectRects(*child, out);
  }
}

}  // namespace

glm::vec2 Canvas::ComputeSize(float& scale) const {
  const Engine& e = gameObject().engine();
  // The minimum of 1 keeps the logarithms finite when the screen reports a zero size.
  float w = static_cast<float>(std::max(1, e.screenWidth()));
  float h = static_cast<float>(std::max(1, e.screenHeight()));
  float lw = std::log(w / referenceResolution.x);
  float lh = std::log(h / referenceResolution.y);
  // For 1080x2400 with the default settings, lw is 0 and lh is log(1.25), so the scale is about
  // 1.118 and the canvas about 966x2147 units.
  scale = std::exp(lw + (lh - lw) * matchWidthOrHeight);
  return glm::vec2(w, h) / scale;
}

float Canvas::scaleFactor() const {
  EnsureLaidOut();
  return _scale;
}

glm::vec2 Canvas::size() const {
  EnsureLaidOut();
  return _size;
}

void Canvas::EnsureLaidOut() const {
  if (!_laidOut) const_cast<Canvas*>(this)->Refresh();
}

void Canvas::Refresh() {
  const Engine& e = gameObject().engine();
  float scale = 1.0f;
  glm::vec2 size = ComputeSize(scale);
  if (_laidOut && size != _size) {
    // Every element keeps its anchored position in the new canvas rectangle.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    // This must come before _size changes, because the positions have to be read against the old
    // rectangle.
    CollectRects(gameObject(), kept);
    _size = size;
    _scale = scale;
    for (auto& [rt, p] : kept) rt->SetAnchoredPosition(p);
  } else {
    _size = size;
    _scale = scale;
  }
  _laidOut = true;
  _screenW = e.screenWidth();
  _screenH = e.screenHeight();
  transform().SetLocalPosition(
      glm::vec3(static_cast<float>(_screenW) * 0.5f, static_cast<float>(_screenH) * 0.5f, 0.0f));
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void Canvas::Awake() {
  Refresh();
}

void Canvas::OnEnable() {
  gameObject().engine().Service<UiService>().Add(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = gameObject().engine().FindService<UiService>()) ui->Remove(*this);
}

}  // namespace gs
