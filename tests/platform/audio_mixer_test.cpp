// The mixer and its command queue: gains add up, one-shots end and loops wrap, the oldest one-shot
// gives way when every voice is busy, stops fade instead of clicking, and however many voices
// play at full scale the output stays within -1..1. The queue keeps order across threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/command_queue.h"
#include "platform/audio/mixer.h"

namespace gs {
namespace {

// Posts commands to a Mixer and renders on the same thread, so a command is taken up by the next
// Render. Output is interleaved in two channels: out[2 * f] is the first channel of frame f. Most
// clips hold constant or rising levels, which lets a single sample tell which voices play, at what
// gain and from which place in the clip. The queue tests then check order on one thread, and
// between one producer and one consumer.
constexpr std::size_t kFrames = 512;

// The command points into clip instead of copying it, so the vector must outlive its use; the
// tests declare clips before the mixer and never pass a temporary.
MixerCommand PlayOf(const std::vector<float>& clip, float gain = 1.0f, bool loop = false,
                    int tag = 0, float rate = 1.0f) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::Play;
  c.samples = clip.data();
  c.length = static_cast<std::uint32_t>(clip.size());
  c.gain = gain;
  c.loop = loop;
  c.tag = tag;
  c.rate = rate;
  return c;
}

std::vector<float> Render(Mixer& mixer, std::size_t frames = kFrames) {
  std::vector<float> out(frames * Mixer::kChannels, 7.0f);  // stale data the mixer must clear
  mixer.Render(out);
  return out;
}

// Runs from 0 to just under 1, so a sample's value tells its index: in Ramp(200) sample 100 is
// 0.5.
std::vector<float> Ramp(std::size_t n) {
  std::vector<float> clip(n);
  for (std::size_t i = 0; i < n; ++i) clip[i] = static_cast<float>(i) / static_cast<float>(n);
  return clip;
}

TEST(Mixer, GainsScaleAndAddUpOnBothChannels) {
  const std::vector<float> clip(1000, 0.25f);
  Mixer mixer;
  mixer.Post(PlayOf(clip, 0.5f));
  mixer.Post(PlayOf(clip, 1.0f));
  const auto out = Render(mixer);
  // 0.25 * 0.5 + 0.25 * 1 = 0.375, low enough for the limiter to leave it as it is.
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.375f, 1e-6f) << "sample " << i;
  EXPECT_EQ(mixer.BusyVoices(), 2);
}

TEST(Mixer, AOneShotEndsWithItsClipAndFreesItsVoice) {
  const std::vector<float> clip(100, 0.5f);
  Mixer mixer;
  mixer.Post(PlayOf(clip));
  const auto out = Render(mixer);
  EXPECT_NEAR(out[2 * 99], 0.5f, 1e-6f);
  for (std::size_t f = 100; f < kFrames; ++f) ASSERT_EQ(out[2 * f], 0.0f) << "frame " << f;
  EXPECT_EQ(mixer.BusyVoices(), 0);
}

TEST(Mixer, LoopsWrapSeamlesslyAcrossBuffers) {
  const auto clip = Ramp(300);
  Mixer mixer;
  MixerCommand music = PlayOf(clip, 1.0f, true);
  music.kind = MixerCommand::Kind::Music;
  mixer.Post(music);
  mixer.Post(PlayOf(clip, 0.5f, true, 3));
  std::vector<float> all;
  for (int b = 0; b < 4; ++b) {
    const auto out = Render(mixer);
    all.insert(all.end(), out.begin(), out.end());
  }
  // Four buffers are 2048 frames, so the 300-sample clip wraps six times, at no point on a buffer
  // edge. The sum reaches nearly 1.5, hence the expected value goes through Limit too.
  for (std::size_t f = 0; f < all.size() / 2; ++f)
    ASSERT_NEAR(all[2 * f], Mixer::Limit(1.5f * clip[f % clip.size()]), 1e-5f) << "frame " << f;
  EXPECT_TRUE(mixer.MusicPlaying());
  // Only the tagged loop counts: music is not among the busy voices.
  EXPECT_EQ(mixer.BusyVoices(), 1);
}

TEST(Mixer, ARateAboveOnePlaysHigherAndShorter) {
  const auto clip = Ramp(200);
  Mixer mixer;
  mixer.Post(PlayOf(clip, 1.0f, false, 0, 2.0f));
  const auto out = Render(mixer);
  // At rate 2, frame 50 reads sample 100, and the 200 samples are used up after 100 frames.
  EXPECT_NEAR(out[2 * 50], clip[100], 1e-6f);
  EXPECT_EQ(out[2 * 100], 0.0f);
  EXPECT_EQ(mixer.BusyVoices(), 0);
}

// Each voice plays a level of its own, so the sum tells which voices are still playing.
TEST(Mixer, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
  std::vector<std::vector<float>> clips;
  // Levels double from 0.001 and start over after ten clips. 4000 samples outlast the rendered
  // buffer, so a voice that falls silent was displaced and did not just end.
  for (int i = 0; i <= Mixer::kVoices + 1; ++i)
    clips.emplace_back(4000, 0.001f * static_cast<float>(1 << (i % 10)));
  struct Case {
    const char* what;
    bool firstLoops;
    float expected;  // the sum of the levels still heard
  };
  const auto level = [&](int i) { return clips[static_cast<std::size_t>(i)][0]; };
  float allButFirst = 0, allButSecond = 0;
  for (int i = 0; i <= Mixer::kVoices; ++i) {
    if (i != 0) allButFirst += level(i);
    if (i != 1) allButSecond += level(i);
  }
  const Case cases[] = {{"one-shots only: the first goes", false, allButFirst},
                        {"a loop first: the loop stays, the next oldest goes", true, allButSecond}};
  for (const Case& c : cases) {
    Mixer mixer;
    for (int i = 0; i <= Mixer::kVoices; ++i)
      mixer.Post(PlayOf(clips[static_cast<std::size_t>(i)], 1.0f, c.firstLoops && i == 0));
    const auto out = Render(mixer);
    EXPECT_NEAR(out[0], c.expected, 1e-6f) << c.what;
    EXPECT_EQ(mixer.BusyVoices(), Mixer::kVoices) << c.what;
  }
}

TEST(Mixer, StopsFadeOutWithoutAClick) {
  const std::vector<float> clip(100000, 0.6f);
  struct Case {
    const char* what;
    MixerCommand::Kind kind;
    int tag;
    bool stops;
  };
  const Case cases[] = {{"its tag", MixerCommand::Kind::StopTag, 4, true},
                        {"another tag", MixerCommand::Kind::StopTag, 5, false},
                        {"everything", MixerCommand::Kind::StopAll, -1, true}};
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.Post(PlayOf(clip, 1.0f, true, 4));
    Render(mixer);
    MixerCommand stop;
    stop.kind = c.kind;
    stop.tag = c.tag;
    mixer.Post(stop);
    const auto out = Render(mixer);
    float biggestStep = 0;
    for (std::size_t f = 1; f < kFrames; ++f)
      biggestStep = std::max(biggestStep, std::fabs(out[2 * f] - out[2 * (f - 1)]));
    if (c.stops) {
      // Cutting off at once would step by 0.6. Steps under 0.01 need more than 60 frames, and the
      // next check wants silence by the last of 512.
      EXPECT_LT(biggestStep, 0.01f) << c.what;
      EXPECT_EQ(out[2 * (kFrames - 1)], 0.0f) << c.what;
      EXPECT_EQ(mixer.BusyVoices(), 0) << c.what;
    } else {
      EXPECT_NEAR(out[2 * (kFrames - 1)], 0.6f, 1e-6f) << c.what;
    }
  }
}

TEST(Mixer, MasterGainZeroIsSilence) {
  const std::vector<float> clip(2000, 0.5f);
  Mixer mixer;
  mixer.Post(PlayOf(clip));
  MixerCommand master;
  master.kind = MixerCommand::Kind::MasterGain;
  master.gain = 0.0f;
  mixer.Post(master);
  // The gain is posted after the clip but before any rendering, so not even the first sample may
  // be heard.
  for (float s : Render(mixer)) ASSERT_EQ(s, 0.0f);
}

TEST(Mixer, EveryVoiceAtFullScaleStaysWithinFullScale) {
  std::vector<float> loud(3000);
  // A square wave, 50 samples each way. All voices and the music run in step, so the plain sum
  // would swing to plus and minus kVoices + 1.
  for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 50) % 2 ? 1.0f : -1.0f;
  Mixer mixer;
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.Post(PlayOf(loud, 1.0f, true));
  MixerCommand music = PlayOf(loud, 1.0f, true);
  music.kind = MixerCommand::Kind::Music;
  mixer.Post(music);
  for (int b = 0; b < 4; ++b)
    for (float s : Render(mixer)) {
      ASSERT_LE(std::fabs(s), 1.0f);
      ASSERT_FALSE(std::isnan(s));
    }
}

TEST(Mixer, TheLimiterLeavesQuietSoundsAloneAndBendsLoudOnesSmoothly) {
  float previous = 0;
  for (float x = 0.0f; x <= 20.0f; x += 0.01f) {
    const float y = Mixer::Limit(x);
    if (x <= 0.8f) {
      ASSERT_FLOAT_EQ(y, x);
    }
    // Equal neighbours are allowed, because close to 1 a float may no longer change between steps.
    ASSERT_GE(y, previous) << "not rising at " << x;
    ASSERT_LE(y, 1.0f) << x;
    ASSERT_FLOAT_EQ(Mixer::Limit(-x), -y) << x;
    previous = y;
  }
}

TEST(Mixer, ClipsWithoutSamplesAreIgnored) {
  Mixer mixer;
  MixerCommand empty;
  mixer.Post(empty);
  MixerCommand music = empty;
  music.kind = MixerCommand::Kind::Music;
  mixer.Post(music);
  for (float s : Render(mixer)) ASSERT_EQ(s, 0.0f);
  EXPECT_EQ(mixer.BusyVoices(), 0);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(CommandQueue, RefusesWhenFullAndKeepsOrder) {
  CommandQueue<int, 4> queue;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(i));
  // All four slots are usable, and the refused 99 leaves the queue as it was.
  EXPECT_FALSE(queue.Push(99));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(queue.Pop(), i);
  EXPECT_EQ(queue.Pop(), std::nullopt);
  // Wrapping past the end of the ring.
  for (int round = 0; round < 10; ++round) {
    EXPECT_TRUE(queue.Push(round));
    EXPECT_EQ(queue.Pop(), round);
  }
}

TEST(CommandQueue, OneThreadFillsAnotherEmptiesEveryItemOnceInOrder) {
  // Far smaller than the item count, so the producer can meet a full queue and the consumer an
  // empty one.
  CommandQueue<int, 64> queue;
  constexpr int kItems = 200000;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (int i = 0; i < kItems; ++i)
      while (!queue.Push(i)) std::this_thread::yield();
    done = true;
  });
  int expected = 0;
  bool inOrder = true;
  while (expected < kItems && inOrder) {
    if (auto item = queue.Pop()) {
      inOrder = *item == expected;
      EXPECT_EQ(*item, expected);
      ++expected;
    } else {
      std::this_thread::yield();
    }
  }
  while (!done.load()) queue.Pop();  // a producer still pushing after a fault gets to finish
  // Needed before the thread object is destroyed: a thread still joinable then ends the program.
  producer.join();
}

}  // namespace
}  // namespace gs
