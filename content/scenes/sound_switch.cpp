// The sound switch: a tap flips the stored mute; the icon follows the audio service's state.
#include "content/scenes/sound_switch.h"

#include "content/art/speaker_icon.h"
#include "framework/sound_manager.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace content {

void SoundSwitch::Start() {
  if (auto* button = gameObject().GetComponent<gs::Button>())
    button->AddListener([this] { Tapped(); });
  ShowState();
}

void SoundSwitch::Tapped() {
  quorvel::SoundManager::ToggleMute();
  ShowState();
}

void SoundSwitch::Update() {
  ShowState();
}

void SoundSwitch::ShowState() {
  const int muted = quorvel::SoundManager::Muted() ? 1 : 0;
  if (muted == _shown || !icon) return;
  _shown = muted;
  icon->sprite = art::SpeakerIcon(muted == 1);
}

void SoundSwitch::RemapReferences(const gs::CloneMap& map) {
  icon = map.Map(icon);
}

}  // namespace content
