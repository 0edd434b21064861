// The stream HUD's sound switch: a speaker button that mutes and unmutes the show (the choice is
// stored and kept for the next start) and shows a crossed-out speaker while muted.
#pragma once

#include "platform/core/component.h"

namespace gs {
class Image;
}  // namespace gs

namespace content {

class SoundSwitch : public gs::Behaviour<SoundSwitch> {
 public:
  gs::Image* icon = nullptr;

  void Tapped();
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowState();
  int _shown = -1;  // 1 muted icon, 0 speaker, -1 none yet
};

}  // namespace content
