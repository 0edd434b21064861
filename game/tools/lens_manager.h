// LensManager: the lens stage's tool. While the stage lets the player choose, a press on a tray
// lens becomes GameEngine::LensSelected; once the chosen lens and its copy wait beside the face,
// a press grabs a lens, the lens slides with the finger over the backdrop, and a lens brought
// close enough to a free eye spot is put in (GameEngine::LensPut) with a burst at that eye.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace gs {
class Camera;
class Object;
class Transform;
}  // namespace gs

namespace glam {

class GameEngine;

class LensManager : public gs::Behaviour<LensManager> {
 public:
  // A lens closer than this to a free eye spot goes in.
  static constexpr float kPutDistance = 0.02f;

  static LensManager* Instance;

  // True while a press on a lens chooses it; set by the lens stage only.
  bool Selection = false;
  // True while the waiting lenses can be dragged; set by the lens stage only.
  bool Move = false;

  // ---- design-time values
  // World positions of the lens spots on the eyes; entry i belongs to eye material slot i.
  std::vector<glm::vec3> eyePositions;
  glm::vec3 rightStandbyPos{0.0f};        // where the copy of the chosen lens waits
  glm::vec3 leftStandbyPos{0.0f};         // where the chosen lens itself waits
  gs::Object* lensPutParticle = nullptr;  // burst shown at an eye when a lens goes in
  std::uint32_t lensMask = 0;             // layers of the lens colliders
  std::uint32_t brushEmptyMask = 0;       // layers of the backdrop a dragged lens slides on

  LensManager() = default;
  LensManager(const LensManager& other)
      : Behaviour(other),
        eyePositions(other.eyePositions),
        rightStandbyPos(other.rightStandbyPos),
        leftStandbyPos(other.leftStandbyPos),
        lensPutParticle(other.lensPutParticle),
        lensMask(other.lensMask),
        brushEmptyMask(other.brushEmptyMask) {}
  ~LensManager() override;

  // Sends the chosen LENS and a copy of it to the standby spots over BLENDTIME, then opens
  // dragging. Runs as a routine of this manager.
  gs::Routine StartMove(gs::Object& lens, float blendTime);

  // ---- read by others
  // The lens being dragged, if any.
  gs::Transform* CurrentLens() const;
  // Whether eye spot I has taken a lens (it never takes another).
  bool IsSpotRetired(int i) const;

  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The dragged lens follows the finger over the backdrop; near a free eye spot it goes in.
  void MoveLens();
  // The scene object of the lens collider under the pointer, if any.
  gs::Object* LensUnderPointer() const;

  GameEngine* _ge = nullptr;
  gs::Camera* _mainCam = nullptr;
  std::weak_ptr<gs::Object> _currentLens;
  std::vector<bool> _retired;  // per eye spot
};

}  // namespace glam
