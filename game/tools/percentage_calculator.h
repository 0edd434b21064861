// PercentageCalculator: the paint coverage meter on a paint target. It reads the change
// counter's count every frame, shows the ratio on the HUD's stage bar, and ends the stage once:
// at once from a ratio of 0.99, or, once 0.9 was reached, after 2 seconds without a touch. Its
// marker mesh scrolls while it measures and turns green from 0.9.
#pragma once

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace gs {
class MeshRenderer;
class ChangeCounter;
}  // namespace gs

namespace glam {

class CanvasController;
class GameEngine;

class PercentageCalculator : public gs::Behaviour<PercentageCalculator> {
 public:
  // ---- design-time values
  float maxCount = 1;                           // changed pixels that mean "fully painted"
  gs::MeshRenderer* dotMeshRenderer = nullptr;  // the marker (optional)
  gs::MaterialPtr dotWhiteMat;                  // marker material; its offset scrolls
  gs::MaterialPtr dotGreenMat;                  // marker material from the 90% mark on
  gs::ChangeCounter* changeCounter = nullptr;   // supplies the changed-pixel count

  PercentageCalculator() = default;
  PercentageCalculator(const PercentageCalculator& other);

  // Coverage of this frame: count / maxCount (not clamped).
  float Ratio() const;
  bool CanFinish() const { return _canFinish; }
  bool Ended() const { return _ended; }
  float EndTimer() const { return _endTimer; }

  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void End(float ratio);

  GameEngine* _ge = nullptr;
  CanvasController* _canvasController = nullptr;
  bool _canFinish = false;
  bool _hasDot = false;
  bool _ended = false;
  float _endTimer = 0;
};

}  // namespace glam
