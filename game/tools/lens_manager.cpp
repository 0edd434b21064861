// LensManager: presses on tray lenses become picks while the lens stage lets the player choose;
// later the chosen lens and its copy are dragged over the backdrop onto the eyes.
#include "game/tools/lens_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "game/show/game_engine.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/raycast.h"
#include "platform/tween/tween.h"

namespace glam {

namespace {
// The pose a lens takes on its way to standby: concave side towards the eyes.
const glm::vec3 kStandbyEuler(-90.0f, 0.0f, 180.0f);
// Handed to Destroy as a delay, so every burst removes itself and none has to be tracked.
constexpr double kBurstSeconds = 2.0;
}  // namespace

LensManager* LensManager::Instance = nullptr;

LensManager::~LensManager() {
  // Cleared only if it still points here, so an older manager's end does not unregister a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

void LensManager::Awake() {
  Instance = this;
}

void LensManager::Start() {
  _ge = GameEngine::Instance;
  _mainCam = gs::Camera::main();
}

void LensManager::RemapReferences(const gs::CloneMap& map) {
  lensPutParticle = map.Map(lensPutParticle);
}

// Null when nothing is grabbed or the lens is gone. A lens marked destroyed may still lock, hence
// the second test.
gs::Transform* LensManager::CurrentLens() const {
  auto lens = _currentLens.lock();
  return lens && !lens->IsDestroyed() ? &lens->transform() : nullptr;
}

// An index outside the list counts as free. That includes every index before the first drag, as
// MoveLens sizes the list.
bool LensManager::IsSpotRetired(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < _retired.size() &&
         _retired[static_cast<std::size_t>(i)];
}

gs::Object* LensManager::LensUnderPointer() const {
  if (!_mainCam) return nullptr;
  gs::RaycastHit hit;
  if (!gs::Physics::Raycast(_mainCam->ScreenPointToRay(gs::Input::PointerPosition()), hit, 1000.0f,
                            lensMask))
    return nullptr;
  return hit.object;
}

void LensManager::Update() {
  if (Move) {
    // Press, hold and release are handled in this order, so a lens grabbed in this frame already
    // moves in it, and a release lets go last.
    if (gs::Input::GetPointerDown(0))
      if (gs::Object* lens = LensUnderPointer()) _currentLens = lens->Weak();
    if (gs::Input::GetPointer(0) && CurrentLens()) MoveLens();
    if (gs::Input::GetPointerUp(0)) _currentLens.reset();
  }
  if (Selection && gs::Input::GetPointerDown(0) && _ge)
    if (gs::Object* lens = LensUnderPointer()) _ge->LensSelected(*lens);
}

void LensManager::MoveLens() {
  gs::Transform* lens = CurrentLens();
  if (!lens || !_mainCam) return;
  gs::RaycastHit hit;
  // Where the finger misses the backdrop, the lens stays at its last point.
  if (!gs::Physics::Raycast(_mainCam->ScreenPointToRay(gs::Input::PointerPosition()), hit, 1000.0f,
                            brushEmptyMask))
    return;
  lens->SetPosition(hit.point);
  // Only ever grows, so spots already marked as taken keep their mark.
  if (_retired.size() < eyePositions.size()) _retired.resize(eyePositions.size(), false);
  for (std::size_t i = 0; i < eyePositions.size(); ++i) {
    if (_retired[i]) continue;
    // With kPutDistance at 0.02, a lens 0.015 away goes in, while one at exactly 0.02 does not.
    if (glm::distance(lens->position(), eyePositions[i]) >= kPutDistance) continue;
    gs::Engine& engine = gameObject().engine();
    gs::Object& lensObject = lens->gameObject();
    const glm::vec3 spot = eyePositions[i];
    if (_ge) _ge->LensPut(static_cast<int>(i));
    // The grab is dropped before the lens is destroyed, so the next Update has nothing to drag
    // until a new press.
    _currentLens.reset();
    engine.Destroy(lensObject);
    if (lensPutParticle) {
      gs::Object& burst =
          engine.Instantiate(*lensPutParticle, spot, lensPutParticle->transform().rotation());
      engine.Destroy(burst, kBurstSeconds);
    }
    if (i < _retired.size()) _retired[i] = true;
    // One lens fills one spot. The lens is given up for destruction, so the loop must not go on
    // using it.
    return;
  }
}

gs::Routine LensManager::StartMove(gs::Object& lens, float blendTime) {
  // Closed before anything moves, so no second lens can be chosen on the way to standby.
  Selection = false;
  gs::Transform& chosen = lens.transform();
  // Detached from its parent before the copy is made, so both lenses start from the same pose and
  // move on their own.
  chosen.SetParent(nullptr, true);
  gs::Object& copy =
      gameObject().engine().Instantiate(lens, chosen.position(), chosen.rotation(), nullptr);
  for (gs::Transform* t : {&chosen, &copy.transform()})
    gs::Tween::LocalRotate(*t, kStandbyEuler, blendTime);
  gs::Tween::Move(chosen, leftStandbyPos, blendTime);
  gs::Tween::Move(copy.transform(), rightStandbyPos, blendTime);
  co_await gs::Wait{blendTime};
  // Opened only after the tweens have had their full time. Earlier, a drag and a tween would both
  // be setting the position.
  Move = true;
}

}  // namespace glam
