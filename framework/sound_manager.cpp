// The sound switch and the game's sound requests, passed to the audio service.
#include "framework/sound_manager.h"

#include "platform/services/stored_settings.h"

namespace quorvel {

void SoundManager::Init() {
  gs::Audio::SetMuted(gs::StoredSettings::GetInt(kMutedKey, 0) != 0);
  gs::Audio::StartMusic();
}

void SoundManager::Play(Sound sound, float gain, float rate) {
  gs::Audio::Play(sound, gain, rate);
}

void SoundManager::StartLoop(Sound sound) {
  gs::Audio::StartLoop(sound);
}

void SoundManager::StopLoop(Sound sound) {
  gs::Audio::StopLoop(sound);
}

bool SoundManager::Muted() {
  return gs::Audio::Muted();
}

void SoundManager::SetMuted(bool muted) {
  gs::Audio::SetMuted(muted);
  gs::StoredSettings::SetInt(kMutedKey, muted ? 1 : 0);
}

void SoundManager::ToggleMute() {
  SetMuted(!Muted());
}

}  // namespace quorvel
