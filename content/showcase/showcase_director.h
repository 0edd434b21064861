// The showcase's conductor: takes turns between the two virtual cameras, runs the timer ring,
// progress bar, viewer count and chat, turns the head while the backdrop is dragged, and wires
// the slider (camera shake) and the button (hearts, and a nod through the head's animation
// controller). The face smiles on a routine.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace gs {
class Animator;
class Button;
class Image;
class ParticleSystem;
class RectTransform;
class SkinnedMeshRenderer;
class Slider;
class Text;
class VirtualCamera;
}  // namespace gs

namespace content::showcase {

class ShowcaseDirector : public gs::Behaviour<ShowcaseDirector> {
 public:
  gs::VirtualCamera* wideCamera = nullptr;
  gs::VirtualCamera* closeCamera = nullptr;
  float cameraTurnSeconds = 3.5f;
  gs::Object* turntable = nullptr;          // turned by drags
  gs::Animator* headAnimator = nullptr;     // sways, and nods on the trigger "Nod"
  gs::SkinnedMeshRenderer* face = nullptr;  // the smile blend shape
  gs::Image* timerRing = nullptr;
  gs::Text* timerLabel = nullptr;
  gs::Image* progressFill = nullptr;
  gs::Text* viewersLabel = nullptr;
  gs::Slider* shakeSlider = nullptr;
  gs::Text* shakeLabel = nullptr;
  gs::Button* heartsButton = nullptr;
  gs::ParticleSystem* heartBurst = nullptr;
  std::vector<gs::RectTransform*> chatBubbles;
  std::vector<gs::Text*> chatLines;

  // Drag handlers of the backdrop area.
  void BeginTurn() { _turning = true; }
  void Turn(float dxPixels);
  void EndTurn() { _turning = false; }

  int viewers() const { return _viewers; }

  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  gs::Routine TakeTurns();
  gs::Routine CountViewers();
  gs::Routine Smile();
  // Eases the smile weight to TARGET over SECONDS.
  gs::Routine EaseSmile(float target, float seconds);
  void ApplyShake(float gain);
  void SendHearts();

  bool _turning = false;
  float _smile = 10;
  float _yaw = 0;
  int _viewers = 1204;
  float _chatScroll = 0;
  std::vector<int> _chatLoop;
  int _nextComment = 0;
};

}  // namespace content::showcase
