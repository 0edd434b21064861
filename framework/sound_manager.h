// SoundManager: the game's entry to the audio service and the keeper of the sound switch. The
// switch is stored in the stored settings under "SoundMuted" (1 muted, 0 or missing on), so a
// player who muted the show finds it muted at the next start.
#pragma once

#include "platform/audio/audio.h"

namespace quorvel {

using gs::Sound;

class SoundManager {
 public:
  SoundManager() = delete;

  static constexpr const char* kMutedKey = "SoundMuted";

  // Start-up phase 3: applies the stored switch and starts the music.
  static void Init();
  static void Play(Sound sound, float gain = 1.0f, float rate = 1.0f);
  static void StartLoop(Sound sound);
  static void StopLoop(Sound sound);

  static bool Muted();
  // Switches and stores; the change is heard at once.
  static void SetMuted(bool muted);
  static void ToggleMute();
};

}  // namespace quorvel
