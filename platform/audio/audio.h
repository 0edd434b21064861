// The audio service: the game asks for a sound by name of moment (Play), a loop (StartLoop,
// StopLoop) or the music, and the service hands them to the mixer. Every sound that starts is
// written to the run trace as a "sound" event with the sound's name. Muted (or, in the browser,
// waiting for the first tap) nothing plays and nothing is traced.
//
// Three ways to run: with a device (the mixer feeds a sound card or Web Audio), capturing (a
// headless run mixes as game time goes and can write the result to a WAV file), or neither (the
// default headless run: no sounds are made, nothing is mixed; only the trace is written).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/audio/sound_bank.h"

namespace gs {

class AudioDevice;

class Audio {
 public:
  // Makes the sounds and starts DEVICE. False (with a warning in the log) when the device does not
  // start: the game goes on silent, still tracing.
  static bool StartDevice(std::unique_ptr<AudioDevice> device);
  // Makes the sounds and mixes on the calling thread, up to a game time CaptureUntil names.
  static void StartCapture();
  static void CaptureUntil(double gameSeconds);
  // The capture so far: interleaved stereo at kAudioRate.
  static std::span<const float> Captured();
  // Writes the capture to PATH. False, with an error in the log naming the file.
  static bool WriteCapture(const std::string& path);
  // Stops the device or the capture, forgets loops and music; back to neither.
  static void Shutdown();
  static bool Mixing();
  // Wall-clock seconds the last start spent making the sounds.
  static double SoundMakingSeconds();

  // One sound at GAIN (0..1) and RATE (1 as made; above 1 higher and shorter).
  static void Play(Sound sound, float gain = 1.0f, float rate = 1.0f);
  // A looping sound (the spray hiss): starting one that plays already does nothing.
  static void StartLoop(Sound sound);
  static void StopLoop(Sound sound);
  static bool Looping(Sound sound);
  // The music loop, from now until Shutdown (it pauses while muted).
  static void StartMusic();

  static void SetMuted(bool muted);
  static bool Muted();
  // The browser lets a page sound only after a tap: until FirstTap, everything is held silent.
  static void HoldUntilFirstTap();
  static void FirstTap();
  // Muted or held: nothing plays.
  static bool Silent();
};

}  // namespace gs
