// The game's mixer: a handful of voices, each a clip with its own gain and playback rate, and one
// music channel that loops. The game thread only posts commands (Post, through a fixed-size
// lock-free queue); the audio thread calls Render, which takes the waiting commands, mixes and
// never allocates, locks or waits. The sum goes through a soft limiter, so the output never
// leaves -1..1 however many voices play at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/audio/command_queue.h"

namespace gs {

struct MixerCommand {
  enum class Kind : std::uint8_t { Play, StopTag, StopAll, Music, StopMusic, MasterGain };
  Kind kind = Kind::Play;
  const float* samples = nullptr;  // the clip's samples; they must outlive the mixer
  std::uint32_t length = 0;
  float gain = 1.0f;
  float rate = 1.0f;  // 1: as made; 2: an octave up and half as long
  bool loop = false;
  int tag = -1;  // what StopTag stops (the game passes the sound's number)
};

class Mixer {
 public:
  static constexpr int kVoices = 8;
  static constexpr int kChannels = 2;  // Render writes interleaved stereo
  // Samples a stopped voice takes to fade out (no click).
  static constexpr int kFadeFrames = 256;

  // Game thread. False when the queue is full (the command is dropped).
  bool Post(const MixerCommand& command) { return _queue.Push(command); }

  // Audio thread: fills OUT (interleaved stereo, size a multiple of 2) with the next frames.
  void Render(std::span<float> out);

  // What the audio thread sees now (tests, benches; read it on the thread that renders).
  int BusyVoices() const;
  bool MusicPlaying() const { return _music.samples != nullptr; }

  // The limiter's curve: the identity up to the knee, then bending smoothly towards 1.
  static float Limit(float x);

 private:
  struct Voice {
    const float* samples = nullptr;  // null: free
    std::uint32_t length = 0;
    double position = 0;
    float gain = 1.0f;
    float rate = 1.0f;
    bool loop = false;
    int tag = -1;
    std::uint64_t started = 0;  // order of starting, for stealing the oldest
    int fade = -1;              // frames left of a fade-out; -1 none
  };

  void Apply(const MixerCommand& command);
  static void MixVoice(Voice& voice, std::span<float> out);

  CommandQueue<MixerCommand, 64> _queue;
  std::array<Voice, kVoices> _voices{};
  Voice _music{};
  float _master = 1.0f;
  std::uint64_t _starts = 0;
};

}  // namespace gs
