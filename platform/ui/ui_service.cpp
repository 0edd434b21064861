// The interface service: canvas list, the walk that draws and hit-tests, pointer dispatch.
#include "platform/ui/ui_service.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/draw_list_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"

namespace gs {
namespace {

// Clips are (minX, minY, maxX, maxY). Rectangles that don't overlap give a minimum above the
// maximum, which Inside rejects for any point: (0,0,10,10) with (20,0,30,10) gives (20,0,10,10).
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

bool Inside(const glm::vec4& clip, glm::vec2 p) {
  return p.x >= clip.x && p.x <= clip.z && p.y >= clip.y && p.y <= clip.w;
}

// Without an enabled RectMask, or without a RectTransform to measure, the clip passes through
// unchanged.
glm::vec4 MaskClip(const Object& o, const glm::vec4& clip) {
  auto* mask = o.GetComponent<RectMask>();
  if (!mask || !mask->enabled()) return clip;
  auto* rt = o.GetComponent<RectTransform>();
  return rt ? Intersect(clip, rt->ScreenRect()) : clip;
}

// The context is copied, so the alpha and clip set here reach this subtree but not the siblings.
// Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
void DrawNode(Object& o, UiDrawContext& parent) {
  if (!o.activeSelf()) return;
  UiDrawContext context = parent;
  if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled())
    context.alpha *= group->alpha;
  if (context.alpha <= 0.0f) return;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* d = dynamic_cast<UiDrawable*>(c.get())) d->DrawUi(context);
  }
  // Narrowed after the object's own drawables have run, so a mask cuts the children and not the
  // graphics on its own object.
  context.clip = MaskClip(o, context.clip);
  for (Object* child : o.children()) DrawNode(*child, context);
}

// Visits nodes in the same order as DrawNode and overwrites hit on each match, so the graphic
// drawn last wins.
void RaycastNode(Object& o, glm::vec2 p, glm::vec4 clip, Graphic*& hit) {
  // Masks only ever narrow the clip: a point outside it hits nothing in the subtree.
  if (!o.activeSelf() || !Inside(clip, p)) return;
  // Leaves hit as it was, so the pointer passes through the whole subtree to whatever was found
  // beneath it.
  if (auto* group = o.GetComponent<CanvasGroup>();
      group && group->enabled() && !group->blocksRaycasts)
    return;
  for (const auto& c : o.components()) {
    auto* g = ComponentAs<Graphic>(c.get());
    if (g && g->enabled() && g->raycastTarget && g->HitTest(p)) hit = g;
  }
  clip = MaskClip(o, clip);
  for (Object* child : o.children()) RaycastNode(*child, p, clip, hit);
}

}  // namespace

UiService::UiService(Engine& engine) : _engine(engine) {
  _step = engine.AddFrameStep(FrameStep::Input, [this] { ProcessInput(); });
  auto& draw = engine.Service<DrawListService>();
  _uiSource = draw.AddSource(kDrawOrder, [this](DrawLists& lists) { CollectUi(lists); });
  _worldSource = draw.AddSource(kWorldParticleOrder,
                                [this](DrawLists& lists) { CollectWorldParticles(lists); });
  _draw = &draw;
}

// The registered callbacks capture this, so all three have to be gone before the service is.
UiService::~UiService() {
  _engine.RemoveFrameStep(_step);
  _draw->RemoveSource(_uiSource);
  _draw->RemoveSource(_worldSource);
}

// Adding a canvas twice has no effect; a second entry would draw it twice.
void UiService::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
    _canvases.push_back(&canvas);
}

// The list holds plain pointers and owns nothing, so a canvas must be taken out before it is
// destroyed.
void UiService::Remove(Canvas& canvas) {
  _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

const std::vector<Canvas*>& UiService::SortedCanvases() const {
  // Asked several times a frame; a handful of canvases: an insertion sort in a kept list, stable
  // like the order of registration, with no scratch memory.
  _sorted.clear();
  for (Canvas* c : _canvases) {
    if (!c->isActiveAndEnabled()) continue;
    // The strict comparison keeps equal orders in registration order: A(1), B(0), C(1) become B,
    // A, C.
    auto at = _sorted.end();
    while (at != _sorted.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
    _sorted.insert(at, c);
  }
  return _sorted;
}

// One hit is carried through the canvases from lowest to highest, so a match in a later canvas
// replaces an earlier one.
Graphic* UiService::Raycast(glm::vec2 screen) const {
  Graphic* hit = nullptr;
  for (Canvas* c : SortedCanvases()) {
    c->Refresh();
    RaycastNode(c->gameObject(), screen, glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f), hit);
  }
  return hit;
}

bool UiService::IsPointerOverUi() const {
  return Raycast(_engine.input().pointer) != nullptr;
}

void UiService::CollectUi(DrawLists& lists) {
  for (Canvas* c : SortedCanvases()) {
    c->Refresh();
    UiDrawContext context{lists, *c};
    DrawNode(c->gameObject(), context);
  }
}

void UiService::CollectWorldParticles(DrawLists& lists) {
  for (ParticleSystem* p : _engine.FindObjectsOfType<ParticleSystem>())
    if (p->space == ParticleSpace::World && p->enabled()) p->AppendBillboards(lists);
}

// An inactive or destroyed object on the way up ends the search with null; it is not skipped in
// favour of its parent.
Object* UiService::HandlerFor(Object* from, EventTriggerType type) const {
  for (Object* o = from; o; o = o->parent()) {
    if (!o->activeInHierarchy() || o->IsDestroyed()) return nullptr;
    for (const auto& c : o->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->enabled() && h->HandlesPointer(type)) return o;
    }
  }
  return nullptr;
}

// Null, destroyed and inactive targets are ignored, so callers can pass a lookup's result or an
// expired lock unchecked.
void UiService::Send(Object* target, EventTriggerType type, PointerEventData& data) {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
  auto keep = target->Weak().lock();  // stays valid while its handlers run
  // Gathered before any handler runs, so a handler that adds a component does not disturb the walk
  // over components().
  std::vector<PointerHandler*> handlers;
  for (const auto& c : target->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->enabled() && h->HandlesPointer(type)) handlers.push_back(h);
  }
  for (PointerHandler* h : handlers) {
    if (target->IsDestroyed()) break;
    h->OnPointerEvent(type, data);
  }
}

void UiService::ProcessInput() {
  // Comes before the idle return below, so layouts follow the screen even while the pointer rests.
  for (Canvas* c : SortedCanvases()) c->Refresh();
  const InputState& in = _engine.input();
  glm::vec2 pos = in.pointer;
  PointerEventData data;
  data.position = pos;
  data.delta = _hasLast ? pos - _lastPosition : glm::vec2(0.0f);
  // A pointer that neither moved nor changed state changes nothing (touch screens have no hover).
  bool idle = _hasLast && pos == _lastPosition && !in.pointerPressed && !in.pointerHeld &&
              !in.pointerReleased;
  _lastPosition = pos;
  _hasLast = true;
  if (idle) return;

  Graphic* hit = Raycast(pos);
  Object* hitObject = hit ? &hit->gameObject() : nullptr;
  // Handlers may destroy the hit object, and hitObject is used again at release, so this reference
  // keeps it alive until the end.
  auto keepHit = hitObject ? hitObject->Weak().lock() : nullptr;
  data.hitObject = hitObject;

  // Hover.
  Object* hover = HandlerFor(hitObject, EventTriggerType::PointerEnter);
  Object* hovered = _hover.lock().get();
  if (hover != hovered) {
    data.pressObject = _press.lock().get();
    Send(hovered, EventTriggerType::PointerExit, data);
    Send(hover, EventTriggerType::PointerEnter, data);
    _hover = hover ? hover->Weak() : std::weak_ptr<Object>();
  }

  if (in.pointerPressed) {
    _pointerDown = true;
    _dragging = false;
    _pressPosition = pos;
    // All three targets are looked up before PointerDown is sent, so what its handler changes in
    // the tree cannot alter them.
    Object* down = HandlerFor(hitObject, EventTriggerType::PointerDown);
    Object* click = HandlerFor(hitObject, EventTriggerType::PointerClick);
    Object* drag = HandlerFor(hitObject, EventTriggerType::Drag);
    if (!drag) drag = HandlerFor(hitObject, EventTriggerType::BeginDrag);
    // With no PointerDown handler, the click handler stands in as the press object and is the
    // target for PointerUp.
    _press = down ? down->Weak() : (click ? click->Weak() : std::weak_ptr<Object>());
    _clickTarget = click ? click->Weak() : std::weak_ptr<Object>();
    _drag = drag ? drag->Weak() : std::weak_ptr<Object>();
    data.pressPosition = pos;
    data.pressObject = _press.lock().get();
    Send(down, EventTriggerType::PointerDown, data);
  }

  data.pressPosition = _pressPosition;
  data.pressObject = _press.lock().get();

  if (_pointerDown && (in.pointerHeld || in.pointerReleased)) {
    auto drag = _drag.lock();
    // Measured from the press point, not per frame: two moves of 6 px in one direction give 6,
    // then 12, and the second starts the drag. Moving back afterwards does not end it.
    if (drag && !_dragging && glm::length(pos - _pressPosition) >= kDragThreshold) {
      _dragging = true;
      data.dragging = true;
      Send(drag.get(), EventTriggerType::BeginDrag, data);
    }
    data.dragging = _dragging;
    // The frame that sends BeginDrag also sends Drag if the pointer moved, and a move on the
    // release frame is delivered before EndDrag.
    if (drag && _dragging && data.delta != glm::vec2(0.0f))
      Send(drag.get(), EventTriggerType::Drag, data);
  }

  if (in.pointerReleased && _pointerDown) {
    auto press = _press.lock();
    auto clickTarget = _clickTarget.lock();
    auto drag = _drag.lock();
    Send(press.get(), EventTriggerType::PointerUp, data);
    // Looked up after PointerUp has run, so a click handler deactivated by it gets no click.
    Object* clickNow = HandlerFor(hitObject, EventTriggerType::PointerClick);
    // A button inside a draggable list loses its click once the list is dragged; an object that
    // handles both drag and click keeps it.
    bool dragElsewhere = _dragging && drag && drag != clickTarget;
    if (clickTarget && clickNow == clickTarget.get() && !dragElsewhere)
      Send(clickTarget.get(), EventTriggerType::PointerClick, data);
    if (_dragging && drag) Send(drag.get(), EventTriggerType::EndDrag, data);
    _pointerDown = false;
    _dragging = false;
    _press.reset();
    _clickTarget.reset();
    _drag.reset();
  }
}

}  // namespace gs
