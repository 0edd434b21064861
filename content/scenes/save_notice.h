// A small notice over the top of the screen when a save of the player's files fails ("Could not
// save your progress"): the last saved file stays as it was and the game tries again at its next
// save. It hears of saves through gs::SaveReport, so the savers know nothing of the interface;
// it goes after a few seconds, or at once when the same file is saved after all.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace gs {
class Engine;
class Object;
class Text;
}  // namespace gs

namespace content {

class SaveNotice : public gs::Behaviour<SaveNotice> {
 public:
  float showSeconds = 5.0f;
  gs::Object* panel = nullptr;  // shown while a failure is news
  gs::Text* title = nullptr;
  gs::Text* detail = nullptr;

  bool Showing() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  gs::SubscriptionId _subscription = 0;
  std::string _file;  // the file the shown failure is about
  double _hideAt = 0;
};

// Adds the notice (hidden, kept across scenes) to ENGINE's run.
SaveNotice& AddSaveNotice(gs::Engine& engine);

}  // namespace content
