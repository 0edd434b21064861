// The art of the level to come, drawn while the end panel of this one shows: the player reads
// the result and no frame has much to do, so the next scene's wall is made then, a band a frame,
// and that scene's build finds it kept.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace glam {
class CanvasController;
}  // namespace glam

namespace content {

class NextLevelArt : public gs::Behaviour<NextLevelArt> {
 public:
  glam::CanvasController* hud = nullptr;  // the level scene's HUD: its end panel is the cue

  // The scene whose art was made last, for tests ("" before any).
  const std::string& PreparedScene() const { return _prepared; }

 protected:
  void Update() override;

 private:
  std::string _prepared;
};

}  // namespace content
