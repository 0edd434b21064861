// A sound ready to play: mono samples in -1..1 at the mixer's rate, and whether it loops.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace gs {

inline constexpr int kAudioRate = 44100;  // frames a second, everywhere in the game's audio

struct SoundClip {
  std::string name;
  std::vector<float> samples;
  bool loops = false;

  std::span<const float> view() const { return samples; }
  double seconds() const { return static_cast<double>(samples.size()) / kAudioRate; }
};

}  // namespace gs
