// A wrong palette pick flashes and shakes the colour it was.
#include "content/scenes/palette_feedback.h"

#include <cmath>

#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/sphere_collider.h"

namespace content {

void WrongPickFlash::Start() {
  _ge = glam::GameEngine::Instance;
  if (_ge) _subscription = _ge->OnActionDone.Subscribe([this](int s) { OnAction(s); });
}

void WrongPickFlash::OnDisable() {
  if (_ge && glam::GameEngine::Instance == _ge) _ge->OnActionDone.Unsubscribe(_subscription);
  _ge = nullptr;
}

// The brush jumps onto the tapped colour before it goes back to rest; the colour it came
// closest to during its pick animation is the one it dipped into.
void WrongPickFlash::Update() {
  const bool picking = _ge && _ge->OnBrushAnimation() && _ge->CurrentBrush();
  if (picking && !_picking) {
    _dipped = nullptr;
    _dipDistance = reach;
  }
  _picking = picking;
  if (!picking) return;
  const glm::vec3 tip = _ge->CurrentBrush()->transform().position();
  for (gs::Object* child : gameObject().children()) {
    if (!child->GetComponent<gs::SphereCollider>()) continue;
    const float d = glm::distance(child->transform().position(), tip);
    if (d < _dipDistance) {
      _dipDistance = d;
      _dipped = child;
    }
  }
}

void WrongPickFlash::OnAction(int success) {
  // A 0 also follows a wrong lens or can; only a pick on the palette is ours.
  if (success != 0 || !_dipped) return;
  if (!glam::PaletteManager::Instance || !glam::PaletteManager::Instance->Active) return;
  gs::Object* color = _dipped;
  _dipped = nullptr;
  if (_flashing) _flashing->transform().SetLocalPosition(_rest);  // a flash cut short
  _flashing = color;
  _rest = color->transform().localPosition();
  _lastFlashed = color->name();
  StartRoutine(Flash(*color));
}

gs::Routine WrongPickFlash::Flash(gs::Object& color) {
  gs::Object* rim = nullptr;
  for (gs::Object* child : color.children())
    if (child->name() == color.name() + flashSuffix) rim = child;
  for (float t = 0; t < duration && _flashing == &color; t += gs::Time::Delta()) {
    const float fade = 1.0f - t / duration;
    const float side = shakeDistance * fade * std::sin(t * 6.2831853f * 9.0f);
    color.transform().SetLocalPosition(_rest + glm::vec3(side, 0, 0));
    if (rim) rim->SetActive(static_cast<int>(t / 0.1f) % 2 == 0);
    co_await gs::NextFrame{};
  }
  if (rim) rim->SetActive(false);
  if (_flashing == &color) {
    color.transform().SetLocalPosition(_rest);
    _flashing = nullptr;
  }
}

}  // namespace content
