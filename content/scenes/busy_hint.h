// The answer to a tap that comes while a pick is still playing out (the brush dipping into a
// colour, a can or a lens flying to the hand): such taps are not taken, so a small pill says what
// the player is waiting for and fades away.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace gs {
class Text;
class CanvasGroup;
}  // namespace gs

namespace content {

class BusyHint : public gs::Behaviour<BusyHint> {
 public:
  gs::Text* label = nullptr;
  gs::CanvasGroup* group = nullptr;  // on this object; faded out when no tap is waiting
  float showTime = 0.9f;
  float fadeTime = 0.25f;

  // How many dropped taps the pill has answered; read by tests.
  int TimesShown() const { return _shown; }
  // What the pill says during the current stage's pick.
  static std::string TextForStage();
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _left = 0;  // seconds the pill still shows
  bool _wasBusy = false;
  int _shown = 0;
};

}  // namespace content
