// SprayManager: the hair-dye stage's tool. While the stage lets the player choose, a press on a
// can in the holder records the can's place and hands it to GameEngine to judge; once the right
// can has flown in, the can sits on the hair under the held finger, facing into it (or slides on
// the backdrop when the finger is off the hair), and its spray effect runs while the finger is
// down. It also sends the can back to the holder and tells GameEngine where the hand holds it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace gs {
class Camera;
class Object;
}  // namespace gs

namespace glam {

class GameEngine;

class SprayManager : public gs::Behaviour<SprayManager> {
 public:
  // The scene's spray manager, set when the component is created.
  static SprayManager* Instance;

  // True while a press on a can chooses it (choose phase).
  bool Selection = false;
  // True while dragging sprays (spray phase).
  bool Move = false;

  // ---- design-time values
  glm::vec3 sprayStartPos{0.0f};  // where the chosen can waits before spraying
  std::uint32_t sprayMask = 0;    // layers of the cans' colliders in the holder
  std::uint32_t hairMask = 0;     // layers of the hair's collider
  std::uint32_t rayMask = 0;      // layers of the backdrop the can slides on off the hair

  SprayManager() = default;
  SprayManager(const SprayManager& other)
      : Behaviour(other),
        sprayStartPos(other.sprayStartPos),
        sprayMask(other.sprayMask),
        hairMask(other.hairMask),
        rayMask(other.rayMask) {}
  ~SprayManager() override;

  // Takes the chosen can out of the holder: tilts it and flies it to sprayStartPos over
  // BLENDTIME, then lets the finger spray with it.
  gs::Routine StartMove(gs::Object& spray, float blendTime);
  // Stops the spray effect and sends the last tapped can back to the pose it had in the holder
  // (it stays detached). Does nothing before a can has been tapped.
  void GoToDefault();
  // The screen point (pixels; z = distance in front of the camera) of the can's hand point.
  glm::vec3 GetHandImagePos() const;

  // ---- read by the show and by tests
  gs::Object* CurrentSpray() const;
  gs::Object* SprayParticle() const;
  gs::Object* HandImagePoint() const;
  const glm::vec3& SprayDefaultPos() const { return _sprayDefaultPos; }
  const glm::vec3& SprayDefaultRot() const { return _sprayDefaultRot; }
  float BlendTime() const { return _blendTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;  // the hiss stops with the can's manager

 private:
  // One frame of spraying: the effect shows, the can jumps to the hair or the backdrop.
  void MoveSpray();

  GameEngine* _ge = nullptr;
  gs::Camera* _mainCam = nullptr;
  std::weak_ptr<gs::Object> _currentSpray;
  glm::vec3 _sprayDefaultPos{0.0f};
  glm::vec3 _sprayDefaultRot{0.0f};
  float _blendTime = 0;
  std::weak_ptr<gs::Object> _handImagePoint;
  std::weak_ptr<gs::Object> _sprayParticle;
};

}  // namespace glam
