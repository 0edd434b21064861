// Rect-transform layout: rectangles through the parents, anchored positions, screen corners.
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace gs {
namespace {

// The anchor reference point of an element, relative to its parent's pivot.
glm::vec2 AnchorReference(const ParentRect& parent, const RectLayout& l) {
  // The parent's lower-left corner measured from its pivot: a 400 x 200 parent with its pivot at
  // the centre gives (-200, -100).
  glm::vec2 parentMin = -parent.pivot * parent.size;
  // The pivot picks a point between the two anchors. With anchors 0 and 1 in x, pivot 0.25 and
  // that 400-wide parent, the reference lies at -200 + 400 * 0.25 = -100. When both anchors are
  // equal the pivot has no influence here.
  glm::vec2 anchor = l.anchorMin + (l.anchorMax - l.anchorMin) * l.pivot;
  return parentMin + parent.size * anchor;
}

// An object without a parent gets a zero-sized rectangle, so its anchors contribute nothing and
// the anchored position equals the local position.
ParentRect ParentOf(const Object& o) {
  return o.parent() ? RectOfObject(*o.parent()) : ParentRect{};
}

}  // namespace

// The canvas is tested first, so an object that has both components offers the canvas size with a
// centred pivot. For an element, size() asks its own parent in turn, so the lookup climbs until it
// meets a canvas or the root.
ParentRect RectOfObject(const Object& object) {
  if (auto* canvas = object.GetComponent<Canvas>()) return {canvas->size(), glm::vec2(0.5f)};
  if (auto* rt = object.GetComponent<RectTransform>()) return {rt->size(), rt->pivot()};
  if (object.parent()) return RectOfObject(*object.parent());
  return {};
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
  SetAnchors(a, _layout.anchorMax);
}
void RectTransform::SetAnchorMax(glm::vec2 a) {
  SetAnchors(_layout.anchorMin, a);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // The anchored position is not stored but worked out from the Transform and the current anchors,
  // so it has to be read before they change and written back afterwards.
  glm::vec2 keep = anchoredPosition();
  _layout.anchorMin = min;
  _layout.anchorMax = max;
  SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(glm::vec2 p) {
  // Read under the old pivot, because between spread anchors the pivot also moves the reference
  // point.
  glm::vec2 keep = anchoredPosition();
  _layout.pivot = p;
  SetAnchoredPosition(keep);
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
  // Children keep their anchored positions when this rectangle changes size.
  std::vector<std::pair<RectTransform*, glm::vec2>> kept;
  // A child's reference point depends on this size. If the width grows from 100 to 200 with a
  // centred pivot, a child anchored to the right edge has its reference move from 50 to 100, so
  // positions are read before the change and written after it.
  for (Object* child : gameObject().children())
    if (auto* rt = child->GetComponent<RectTransform>())
      kept.emplace_back(rt, rt->anchoredPosition());
  _layout.sizeDelta = s;
  for (auto& [rt, p] : kept) rt->SetAnchoredPosition(p);
}

void RectTransform::Stretch(glm::vec4 margins) {
  RectLayout l = layout();
  l.anchorMin = glm::vec2(0.0f);
  l.anchorMax = glm::vec2(1.0f);
  // With margins of 10 left and 30 right in a 400-wide parent, sizeDelta.x is -40 and the width
  // 360. A centred pivot then gets anchoredPosition.x = 10 - 40 * 0.5 = -10, the middle of the
  // span from 10 to 370 seen from 200.
  l.sizeDelta = glm::vec2(-(margins.x + margins.z), -(margins.y + margins.w));
  // With the rectangle at the parent's edges plus margins, the pivot sits offset by the margins.
  l.anchoredPosition = glm::vec2(margins.x - (margins.x + margins.z) * l.pivot.x,
                                 margins.y - (margins.y + margins.w) * l.pivot.y);
  Set(l);
}

glm::vec2 RectTransform::anchoredPosition() const {
  glm::vec3 local = transform().localPosition();
  return glm::vec2(local) - AnchorReference(ParentOf(gameObject()), _layout);
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  glm::vec3 local = transform().localPosition();
  // The inverse of anchoredPosition(): only x and y are replaced, and z stays as the Transform has
  // it.
  glm::vec2 xy = AnchorReference(ParentOf(gameObject()), _layout) + p;
  transform().SetLocalPosition(glm::vec3(xy, local.z));
}

// Anchors and pivot are written directly because the position is replaced anyway. It must come
// last, since its reference point depends on them. The size goes through SetSizeDelta so that
// existing children are adjusted too.
void RectTransform::Set(const RectLayout& layout) {
  _layout.anchorMin = layout.anchorMin;
  _layout.anchorMax = layout.anchorMax;
  _layout.pivot = layout.pivot;
  SetSizeDelta(layout.sizeDelta);
  SetAnchoredPosition(layout.anchoredPosition);
}

RectLayout RectTransform::layout() const {
  RectLayout l = _layout;
  // The copy in _layout is not kept up to date, so the real value is filled in from the Transform.
  l.anchoredPosition = anchoredPosition();
  return l;
}

glm::vec2 RectTransform::size() const {
  if (auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->size();
  ParentRect parent = ParentOf(gameObject());
  // With equal anchors sizeDelta is the size itself; with anchors 0 and 1 it is the difference
  // from the parent's size, so -40 in a 400-wide parent gives 360.
  return _layout.sizeDelta + parent.size * (_layout.anchorMax - _layout.anchorMin);
}

UiRect RectTransform::rect() const {
  glm::vec2 s = size();
  // A canvas uses the same centred pivot that RectOfObject reports to its children.
  glm::vec2 p = gameObject().GetComponent<Canvas>() ? glm::vec2(0.5f) : _layout.pivot;
  return {-p * s, (1.0f - p) * s};
}

void RectTransform::SetSize(glm::vec2 s) {
  ParentRect parent = ParentOf(gameObject());
  SetSizeDelta(s - parent.size * (_layout.anchorMax - _layout.anchorMin));
}

Canvas* RectTransform::canvas() const {
  for (const Object* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  if (Canvas* c = canvas()) c->size();  // lays the canvas out if it has not been yet
  UiRect r = rect();
  glm::mat4 m = transform().localToWorld();
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

glm::vec4 RectTransform::ScreenRect() const {
  auto corners = ScreenCorners();
  // Bounds are taken over all four corners because rotation or negative scale can make any of them
  // the extreme one.
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

glm::vec2 RectTransform::ScreenCenter() const {
  glm::vec4 r = ScreenRect();
  return {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  if (Canvas* c = canvas()) c->size();
  glm::mat4 m = transform().localToWorld();
  // Solve m * (x, y, 0, 1) = (screen, *, *) in the x-y plane of the element.
  glm::vec2 ax(m[0]), ay(m[1]), origin(m[3]);
  float det = ax.x * ay.y - ax.y * ay.x;
  // An element scaled to zero on an axis cannot be inverted, so the result is its pivot instead of
  // a division by zero.
  if (std::abs(det) < 1e-12f) return glm::vec2(0.0f);
  glm::vec2 d = screen - origin;
  // Cramer's rule on the two axis columns. With scale 2, origin (100, 100) and screen point (120,
  // 140), det is 4 and the result (10, 20).
  return {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  // Testing in local units makes the check follow rotation and scale, which ScreenRect's bounds
  // would not; points on the edge count as inside.
  return rect().Contains(ScreenToLocal(screen));
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  if (Canvas* c = canvas()) c->size();
  float z = transform().position().z;
  transform().SetPosition(glm::vec3(screen, z));
}

RectTransform& AddRectTransform(Object& object, const RectLayout& layout) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.Set(layout);
  return rt;
}

bool ScreenRectOf(const Object& object, glm::vec4& rect) {
  auto* rt = object.GetComponent<RectTransform>();
  // On either failure the caller's rect is left untouched.
  if (!rt) return false;
  Canvas* canvas = rt->canvas();
  if (!canvas) return false;
  canvas->Refresh();
  rect = rt->ScreenRect();
  return true;
}

}  // namespace gs
