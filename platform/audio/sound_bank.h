// Every sound of the show, made by code when audio starts (the repository holds no recordings):
// the same samples every run. Sounds are numbered by Sound and named for the trace.
#pragma once

#include <array>
#include <string_view>

#include "platform/audio/sound_clip.h"

namespace gs {

enum class Sound {
  Tap,        // a soft tap on a button
  RightPick,  // a bright chime for the colour, lens or can the order asked for
  WrongPick,  // a low buzz for a wrong one
  Brush,      // a quiet swish of the brush while painting
  StageDone,  // a rising arpeggio when a stage is finished
  Win,        // the fanfare of a won show
  Lose,       // the sting of a lost one
  Coin,       // a coin (or gem) of the burst, and each one that flies into the wallet
  LensPop,    // a lens popping onto an eye
  Spray,      // the hiss of the can while it sprays (loops)
  Music,      // the cheerful loop under the show (loops)
};
inline constexpr int kSoundCount = static_cast<int>(Sound::Music) + 1;

// "right_pick" for RightPick; the trace's name of the sound.
std::string_view SoundName(Sound sound);

// Makes one sound.
SoundClip MakeSound(Sound sound);

using SoundBank = std::array<SoundClip, kSoundCount>;
SoundBank MakeSoundBank();

}  // namespace gs
