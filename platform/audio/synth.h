// Building blocks for sounds made by code: oscillators, envelopes, seeded noise and one-pole
// filters, all deterministic (the same call gives the same samples on every machine and run).
#pragma once

#include <cstdint>
#include <span>

namespace gs::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// One period of WAVE at PHASE (0..1), in -1..1. Square and saw are softened a little at their
// edges so they do not alias harshly.
float Oscillator(Wave wave, double phase);

// Attack-decay-sustain-release level at T seconds of a note HOLD seconds long (release after).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;  // level held after the decay, 0..1
  float release = 0.05f;
  float Level(float t, float hold) const;
};

// A tiny seeded generator of white noise in -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
  float Next();

 private:
  std::uint32_t _state;
};

// One-pole low-pass and high-pass filters at CUTOFF Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff);
  float Process(float x);

 private:
  float _a;
  float _y = 0;
};

class HighPass {
 public:
  explicit HighPass(float cutoff);
  float Process(float x);

 private:
  LowPass _low;
};

// A note of a tone added into OUT from START seconds: pitch FREQ Hz (gliding to GLIDETO Hz over
// the note when GLIDETO > 0), level GAIN shaped by ENV over HOLD seconds. Samples that fall past
// the end wrap round to the start when WRAP is set (a loop's tails), else they are dropped.
struct Note {
  Wave wave = Wave::Sine;
  float freq = 440.0f;
  float glideTo = 0.0f;
  float start = 0.0f;
  float hold = 0.1f;
  float gain = 0.5f;
  Envelope env;
};
void AddNote(std::span<float> out, const Note& note, bool wrap = false);

// The frequency of a MIDI note number (69 is A4, 440 Hz).
float NoteFrequency(int midi);

// Scales OUT so its loudest sample is PEAK.
void Normalize(std::span<float> out, float peak);

}  // namespace gs::synth
