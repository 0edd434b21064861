// The audio service as the game uses it: each sound that starts is one "sound" trace event;
// muted or waiting for the browser's first tap nothing plays and nothing is traced; loops start
// once; the music pauses under the mute and comes back after it; a capture mixes what was asked
// for as game time goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/core/trace.h"

namespace gs {
namespace {

class AudioService : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Shutdown();
    Audio::SetMuted(false);
    Trace::SetListener([this](const nlohmann::ordered_json& line) {
      if (line.value("event", "") == "sound") names.push_back(line["name"].get<std::string>());
    });
  }
  void TearDown() override {
    Trace::SetListener(nullptr);
    Audio::Shutdown();
    Audio::SetMuted(false);
  }
  // The loudest sample captured between FROM and TO game seconds.
  static float PeakBetween(double from, double to) {
    const auto all = Audio::Captured();
    const auto a = static_cast<std::size_t>(from * kAudioRate) * Mixer::kChannels;
    const auto b = std::min(all.size(), static_cast<std::size_t>(to * kAudioRate) * 2);
    float peak = 0;
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::fabs(all[i]));
    return peak;
  }
  std::vector<std::string> names;
};

TEST_F(AudioService, EachSoundThatStartsIsTracedByName) {
  Audio::Play(Sound::RightPick);
  Audio::Play(Sound::Coin, 0.5f, 1.2f);
  Audio::StartLoop(Sound::Spray);
  Audio::StartLoop(Sound::Spray);  // already hissing
  Audio::StopLoop(Sound::Spray);
  Audio::StartLoop(Sound::Spray);  // a new spray
  Audio::StartMusic();
  EXPECT_EQ(names, (std::vector<std::string>{"right_pick", "coin", "spray", "spray", "music"}));
  EXPECT_FALSE(Audio::Mixing()) << "a plain headless run mixes nothing";
}

TEST_F(AudioService, MutedOrHeldNothingPlaysAndNothingIsTraced) {
  struct Case {
    const char* what;
    void (*silence)();
    void (*release)();
  };
  const Case cases[] = {
      {"muted", [] { Audio::SetMuted(true); }, [] { Audio::SetMuted(false); }},
      {"waiting for the first tap", [] { Audio::HoldUntilFirstTap(); }, [] { Audio::FirstTap(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Audio::Shutdown();
    names.clear();
    Audio::StartCapture();
    Audio::StartMusic();
    Audio::StartLoop(Sound::Spray);
    Audio::CaptureUntil(0.5);
    c.silence();
    EXPECT_TRUE(Audio::Silent());
    EXPECT_FALSE(Audio::Looping(Sound::Spray)) << "the hiss goes with the sound";
    Audio::Play(Sound::Win);
    Audio::StartLoop(Sound::Spray);
    Audio::CaptureUntil(2.0);
    EXPECT_EQ(names, (std::vector<std::string>{"music", "spray"}));
    EXPECT_GT(PeakBetween(0.0, 0.5), 0.05f);
    EXPECT_EQ(PeakBetween(0.52, 2.0), 0.0f) << "something played while silent";
    // Back on, the music comes back (traced again: it starts again); other sounds play on ask.
    c.release();
    EXPECT_FALSE(Audio::Silent());
    Audio::CaptureUntil(3.0);
    EXPECT_EQ(names.back(), "music");
    EXPECT_GT(PeakBetween(2.0, 3.0), 0.05f);
  }
}

TEST_F(AudioService, ACaptureHoldsWhatWasPlayedAtItsTime) {
  Audio::StartCapture();
  EXPECT_TRUE(Audio::Mixing());
  Audio::CaptureUntil(1.0);
  EXPECT_EQ(Audio::Captured().size(), static_cast<std::size_t>(kAudioRate) * 2);
  EXPECT_EQ(PeakBetween(0.0, 1.0), 0.0f);
  Audio::Play(Sound::Win);
  Audio::CaptureUntil(2.0);
  EXPECT_GT(PeakBetween(1.0, 2.0), 0.3f);
  EXPECT_LE(PeakBetween(1.0, 2.0), 1.0f);
  // Asking for a time already captured adds nothing.
  Audio::CaptureUntil(1.5);
  EXPECT_EQ(Audio::Captured().size(), static_cast<std::size_t>(kAudioRate) * 2 * 2);
  Audio::Shutdown();
  EXPECT_FALSE(Audio::Mixing());
  EXPECT_TRUE(Audio::Captured().empty());
}

}  // namespace
}  // namespace gs
