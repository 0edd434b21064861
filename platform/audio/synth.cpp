// The synthesis building blocks.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_clip.h"

namespace gs::synth {
namespace {
// AddNote walks through a note sample by sample, multiplies the level from Envelope::Level by the
// waveform from Oscillator and adds the product to the caller's buffer, so notes can overlap.
// Noise and the filters carry state from one call to the next, so samples must go through them in
// order, with a separate filter for each signal. Normalize belongs last, once everything has been
// added.
constexpr double kTau = 6.283185307179586;
}  // namespace

float Oscillator(Wave wave, double phase) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTau * p));
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
      // A clipped sine: square enough to buzz, round enough at the edges.
      return static_cast<float>(std::clamp(4.0 * std::sin(kTau * p), -1.0, 1.0));
    case Wave::Saw:
      // Saw with its drop smoothed over the last 5% of the period.
      return static_cast<float>(p < 0.95 ? 2.0 * p / 0.95 - 1.0 : 1.0 - 2.0 * (p - 0.95) / 0.05);
  }
  return 0.0f;
}

float Envelope::Level(float t, float hold) const {
  if (t < 0) return 0.0f;
  auto held = [this](float at) {
    if (at < attack) return attack > 0 ? at / attack : 1.0f;
    const float d = at - attack;
    // A zero decay fails this test and goes straight to sustain, so nothing is divided by zero.
    if (d < decay) return 1.0f + (sustain - 1.0f) * (d / decay);
    return sustain;
  };
  if (t <= hold) return held(t);
  const float r = t - hold;
  if (r >= release) return 0.0f;
  // The release starts from the level reached at the end of the hold: from 0.8, halfway through,
  // it gives 0.4.
  return held(hold) * (1.0f - r / release);
}

float Noise::Next() {
  // xorshift32
  _state ^= _state << 13;
  // A zero state would stay zero for ever, which is why the constructor replaces a zero seed.
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

LowPass::LowPass(float cutoff)
    : _a(1.0f - std::exp(static_cast<float>(-kTau) * cutoff / static_cast<float>(kAudioRate))) {}

float LowPass::Process(float x) {
  _y += _a * (x - _y);
  return _y;
}

HighPass::HighPass(float cutoff) : _low(cutoff) {}

float HighPass::Process(float x) {
  return x - _low.Process(x);
}

void AddNote(std::span<float> out, const Note& n, bool wrap) {
  if (out.empty()) return;
  const auto first = static_cast<std::size_t>(std::max(0.0f, n.start) * kAudioRate);
  const auto count = static_cast<std::size_t>((n.hold + n.env.release) * kAudioRate);
  double phase = 0;
  const float span = n.hold + n.env.release;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    const float t = static_cast<float>(i) / kAudioRate;
    // The glide is linear in hertz and spans the release too: 98 to 92 Hz over 0.2 s is at 95 Hz
    // after 0.1 s.
    const float f =
        n.glideTo > 0 ? n.freq + (n.glideTo - n.freq) * std::min(1.0f, t / span) : n.freq;
    out[at] += n.gain * n.env.Level(t, n.hold) * Oscillator(n.wave, phase);
    // Summing the phase keeps the wave unbroken while the frequency changes.
    phase += static_cast<double>(f) / kAudioRate;
  }
}

float NoteFrequency(int midi) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void Normalize(std::span<float> out, float peak) {
  float loudest = 0;
  for (float s : out) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer has no peak to scale by.
  if (loudest <= 0) return;
  const float k = peak / loudest;
  for (float& s : out) s *= k;
}

}  // namespace gs::synth
