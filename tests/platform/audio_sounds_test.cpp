// The sounds made by code: every one is the same on every run, audible, within its level and of a
// sensible length; the ones whose pitch carries meaning (a bright chime, a low buzz, a rising
// arpeggio, a falling sting) have it; the loops join without a step. And WAV files: what is
// written reads back, and a broken file is refused naming the file and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

namespace gs {
namespace {

float Peak(std::span<const float> s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

float Rms(std::span<const float> s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The strongest frequency (Hz, 40..5000 in steps of 2%) of the samples from FROM seconds for
// SECONDS seconds.
float StrongestPitch(const std::vector<float>& s, float from, float seconds) {
  const auto a = static_cast<std::size_t>(from * kAudioRate);
  const auto n = std::min(s.size() - a, static_cast<std::size_t>(seconds * kAudioRate));
  float best = 0, bestPower = -1;
  for (float f = 40.0f; f < 5000.0f; f *= 1.02f) {
    double re = 0, im = 0;
    const double w = 6.283185307179586 * f / kAudioRate;
    for (std::size_t i = 0; i < n; ++i) {
      // A Hann window keeps a loud neighbour from leaking in.
      const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / n);
      re += hann * s[a + i] * std::cos(w * static_cast<double>(i));
      im += hann * s[a + i] * std::sin(w * static_cast<double>(i));
    }
    const auto power = static_cast<float>(re * re + im * im);
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

struct Expected {
  Sound sound;
  const char* name;
  float minSeconds, maxSeconds;
  float peak;  // its loudest sample
  bool loops;
};

const Expected kSounds[] = {
    {Sound::Tap, "tap", 0.03f, 0.15f, 0.35f, false},
    {Sound::RightPick, "right_pick", 0.3f, 1.0f, 0.5f, false},
    {Sound::WrongPick, "wrong_pick", 0.2f, 0.6f, 0.45f, false},
    {Sound::Brush, "brush", 0.1f, 0.3f, 0.16f, false},
    {Sound::StageDone, "stage_done", 0.4f, 1.2f, 0.5f, false},
    {Sound::Win, "win", 1.0f, 2.5f, 0.6f, false},
    {Sound::Lose, "lose", 0.8f, 2.0f, 0.55f, false},
    {Sound::Coin, "coin", 0.08f, 0.3f, 0.3f, false},
    {Sound::LensPop, "lens_pop", 0.05f, 0.25f, 0.45f, false},
    {Sound::Spray, "spray", 0.5f, 2.0f, 0.14f, true},
    {Sound::Music, "music", 4.0f, 16.0f, 0.22f, true},
};

TEST(Sounds, EachIsTheSameEveryTimeAudibleBoundedAndOfItsLength) {
  const SoundBank bank = MakeSoundBank();
  ASSERT_EQ(std::size(kSounds), static_cast<std::size_t>(kSoundCount));
  for (const Expected& e : kSounds) {
    const SoundClip& clip = bank[static_cast<std::size_t>(e.sound)];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(clip.name, e.name);
    EXPECT_EQ(SoundName(e.sound), e.name);
    EXPECT_EQ(clip.loops, e.loops);
    EXPECT_EQ(MakeSound(e.sound).samples, clip.samples) << "not deterministic";
    EXPECT_GE(clip.seconds(), e.minSeconds);
    EXPECT_LE(clip.seconds(), e.maxSeconds);
    EXPECT_NEAR(Peak(clip.samples), e.peak, 1e-4f);
    EXPECT_GT(Rms(clip.samples), e.peak * 0.05f) << "almost silent";
    EXPECT_TRUE(std::none_of(clip.samples.begin(), clip.samples.end(),
                             [](float x) { return std::isnan(x) || std::isinf(x); }));
  }
}

TEST(Sounds, OneShotsFadeOutAndLoopsJoinWithoutAStep) {
  const SoundBank bank = MakeSoundBank();
  for (const Expected& e : kSounds) {
    const auto& s = bank[static_cast<std::size_t>(e.sound)].samples;
    SCOPED_TRACE(e.name);
    // The largest step between neighbouring samples inside the sound: the join may not be
    // much bigger.
    float inside = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      inside = std::max(inside, std::fabs(s[i] - s[i - 1]));
    if (e.loops)
      EXPECT_LE(std::fabs(s.front() - s.back()), inside * 1.01f);
    else
      EXPECT_LT(std::fabs(s.back()), 0.02f * e.peak) << "ends with a click";
  }
}

TEST(Sounds, PitchSaysRightWrongUpAndDown) {
  const SoundBank bank = MakeSoundBank();
  const auto& chime = bank[static_cast<std::size_t>(Sound::RightPick)].samples;
  const auto& buzz = bank[static_cast<std::size_t>(Sound::WrongPick)].samples;
  const auto& arpeggio = bank[static_cast<std::size_t>(Sound::StageDone)].samples;
  const auto& sting = bank[static_cast<std::size_t>(Sound::Lose)].samples;
  // The chime strikes E6 (1319 Hz) and rings with B6 above it; the buzz growls around 100 Hz.
  EXPECT_NEAR(StrongestPitch(chime, 0.0f, 0.05f), 1318.5f, 30.0f);
  EXPECT_GT(StrongestPitch(chime, 0.0f, 0.4f), 1200.0f);
  EXPECT_LT(StrongestPitch(buzz, 0.0f, 0.3f), 220.0f);
  // The arpeggio's first note (C5) is lower than its last (C6); the sting ends lower than it
  // starts.
  const float first = StrongestPitch(arpeggio, 0.0f, 0.075f);
  const float last = StrongestPitch(arpeggio, 0.3f, 0.3f);
  EXPECT_NEAR(first, 523.3f, 20.0f);
  EXPECT_NEAR(last, 1046.5f, 40.0f);
  EXPECT_LT(StrongestPitch(sting, 0.9f, 0.4f), StrongestPitch(sting, 0.0f, 0.2f));
}

TEST(Synth, EnvelopeRisesHoldsAndReleasesToSilence) {
  const synth::Envelope env{0.1f, 0.2f, 0.5f, 0.4f};
  struct Case {
    float t, hold, level;
  };
  const Case cases[] = {{-0.1f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f},
                        {0.1f, 1.0f, 1.0f},  {0.2f, 1.0f, 0.75f}, {0.8f, 1.0f, 0.5f},
                        {1.2f, 1.0f, 0.25f}, {1.4f, 1.0f, 0.0f},  {5.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(env.Level(c.t, c.hold), c.level, 1e-5f) << "t=" << c.t;
}

TEST(Synth, OscillatorsStayWithinFullScaleAndNoiseIsSeeded) {
  for (auto wave :
       {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::Square, synth::Wave::Saw})
    for (double p = -1.0; p < 2.0; p += 0.001)
      ASSERT_LE(std::fabs(synth::Oscillator(wave, p)), 1.0f) << static_cast<int>(wave) << " " << p;
  synth::Noise a(5), b(5), c(6);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    ASSERT_LE(std::fabs(x), 1.0f);
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
}

TEST(Wav, WhatIsWrittenReadsBack) {
  std::vector<float> samples;
  for (int i = 0; i < 1000; ++i) samples.push_back(std::sin(static_cast<float>(i) * 0.05f));
  samples.push_back(3.0f);  // beyond full scale: written as full scale
  samples.push_back(-3.0f);
  const std::string bytes = EncodeWav(samples, 2, kAudioRate);
  EXPECT_EQ(bytes.size(), 44 + 2 * samples.size());
  std::string error;
  auto wav = DecodeWav(bytes, "mix.wav", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->rate, kAudioRate);
  ASSERT_EQ(wav->samples.size(), samples.size());
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_NEAR(wav->samples[i], samples[i], 1.0f / 32000);
  EXPECT_FLOAT_EQ(wav->samples[1000], 1.0f);
  EXPECT_FLOAT_EQ(wav->samples[1001], -1.0f);
}

TEST(Wav, ABrokenFileIsRefusedNamingTheFileAndTheField) {
  const std::string good = EncodeWav(std::vector<float>(10, 0.5f), 1, kAudioRate);
  auto with = [&](std::size_t at, std::string_view bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "RIFF"},
      {"not RIFF", with(0, "RIFX"), "RIFF"},
      {"not PCM", with(20, std::string("\x03\x00", 2)), "'format'"},
      {"8 bits", with(34, std::string("\x08\x00", 2)), "'bits'"},
      {"no channels", with(22, std::string("\x00\x00", 2)), "'channels'"},
      {"cut short", good.substr(0, good.size() - 6), "past the end"},
      {"no data", good.substr(0, 36), "'data'"},
      {"chunk longer than the file", with(40, std::string("\xff\xff\xff\x7f", 4)), "past the end"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes, "mix.wav", &error)) << c.what;
    EXPECT_NE(error.find("mix.wav"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace gs
