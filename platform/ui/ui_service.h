// The interface service of an engine: the list of canvases, the pointer-event dispatch (in the
// input step of the frame, from gs::Input) and the quad list handed to the renderer.
//
// Dispatch: the topmost raycast-target graphic under the pointer (last in drawing order: higher
// canvas sortingOrder first, then later siblings and children over earlier ones) is the hit. Each
// event goes to the nearest object from the hit up through its parents that handles that event.
// Down goes on press; Click on release over the same handler that took the press (unless a drag
// went to another handler); BeginDrag after the pointer moves 10 px from the press, then Drag on
// every move and EndDrag on release; Enter/Exit when the hovered handler changes.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/ui/pointer_events.h"

namespace gs {

class Canvas;
class Graphic;
class DrawListService;

class UiService : public EngineService {
 public:
  explicit UiService(Engine& engine);
  ~UiService() override;

  static constexpr int kDrawOrder = 100;          // UI quads (and UI particles)
  static constexpr int kWorldParticleOrder = 50;  // world billboards
  static constexpr float kDragThreshold = 10.0f;  // pixels

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Canvases in drawing order (lowest sortingOrder first).
  // The active canvases, lowest sorting order first. The list is the service's own and is made
  // again by the next call: a caller walks it before asking again (none sorts while walking).
  const std::vector<Canvas*>& SortedCanvases() const;

  // The topmost raycast-target graphic under a screen point, or null.
  Graphic* Raycast(glm::vec2 screen) const;
  bool IsPointerOverUi() const;

  // Lays every canvas out for the current screen, then dispatches this frame's pointer events.
  void ProcessInput();
  // Appends the quads of every canvas (and the billboards of world particles).
  void CollectUi(DrawLists& lists);
  void CollectWorldParticles(DrawLists& lists);

 private:
  void Send(Object* target, EventTriggerType type, PointerEventData& data);
  Object* HandlerFor(Object* from, EventTriggerType type) const;

  Engine& _engine;
  DrawListService* _draw = nullptr;
  Engine::StepId _step;
  int _uiSource = 0;
  int _worldSource = 0;
  std::vector<Canvas*> _canvases;
  mutable std::vector<Canvas*> _sorted;

  // pointer state
  std::weak_ptr<Object> _press;  // handler that took PointerDown (or the click handler)
  std::weak_ptr<Object> _clickTarget;
  std::weak_ptr<Object> _drag;   // handler of drag events
  std::weak_ptr<Object> _hover;  // handler that got PointerEnter
  bool _pointerDown = false;
  bool _dragging = false;
  glm::vec2 _pressPosition{0.0f};
  glm::vec2 _lastPosition{0.0f};
  bool _hasLast = false;
};

}  // namespace gs
