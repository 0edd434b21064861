// Keeps the stream interface off the play: PlayAreaGuard takes the side column, the chat and the
// screen shades away while the player paints, picks a colour, a lens or a can (and while the end
// panel is up), and brings them back with a short fade; in a body stage it moves the level pill
// and the stage bar from the top (where the whole character's head is) to the bottom-left corner.
// SideButton is one button of the side
// column: a tap pops it; the heart's tap also sends a few floating hearts and raises its count.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace gs {
class Object;
class ParticleSystem;
class Text;
}  // namespace gs

namespace glam {
class CanvasController;
}  // namespace glam

namespace content {

class PlayAreaGuard : public gs::Behaviour<PlayAreaGuard> {
 public:
  glam::CanvasController* hud = nullptr;
  std::vector<gs::Object*> hideWhilePlaying;  // each fades in through its CanvasGroup
  float fadeInTime = 0.35f;
  // Elements with a place for face stages and one for body stages.
  struct Placed {
    gs::RectTransform* element = nullptr;
    gs::RectLayout faceLayout;
    gs::RectLayout bodyLayout;
  };
  std::vector<Placed> movedInBodyStages;

  // True while a tool listens to the finger (the palette, the brush, the lens tray or the cans) or
  // the camera shows the palette, the tray or the cans.
  static bool PlayIsBusy();
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Update() override;

 private:
  float _shown = 1.0f;
  int _placedForBody = -1;  // 1 body layout applied, 0 face layout, -1 none yet
};

class SideButton : public gs::Behaviour<SideButton> {
 public:
  gs::Text* countLabel = nullptr;        // raised by each tap when set
  gs::ParticleSystem* hearts = nullptr;  // a small burst on each tap when set
  int count = 0;
  float popScale = 1.18f;
  float popTime = 0.22f;

  void Tapped();
  int Count() const { return count; }
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _pop = 0;
};

}  // namespace content
