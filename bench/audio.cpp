// Cost of sound: the mixer filling one 512-frame stereo buffer with every voice busy (the game's
// own sounds, pitched, one looping, and the music), the same with only the music, a whole command
// round (posting a pick's sound and taking it), and making every sound at start-up.
//
//   taskset -c 9 ./build/bench_audio
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"

namespace {

constexpr std::size_t kFrames = 512;

const gs::SoundBank& Bank() {
  static const gs::SoundBank bank = gs::MakeSoundBank();
  return bank;
}

gs::MixerCommand PlayOf(gs::Sound sound, gs::MixerCommand::Kind kind, float rate, bool loop) {
  const gs::SoundClip& clip = Bank()[static_cast<std::size_t>(sound)];
  gs::MixerCommand c;
  c.kind = kind;
  c.samples = clip.samples.data();
  c.length = static_cast<std::uint32_t>(clip.samples.size());
  c.rate = rate;
  c.loop = loop;
  return c;
}

void Report(benchmark::State& state) {
  // Share of real time one buffer's mixing takes: 512 frames last 11.6 ms at 44.1 kHz.
  state.counters["buffers_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MixAllVoicesBusy(benchmark::State& state) {
  gs::Mixer mixer;
  mixer.Post(PlayOf(gs::Sound::Music, gs::MixerCommand::Kind::Music, 1.0f, true));
  // Every voice loops (so none ends while measuring), each at a rate of its own: the slow path
  // of fractional positions.
  const gs::Sound sounds[] = {gs::Sound::Win,   gs::Sound::Lose,      gs::Sound::Spray,
                              gs::Sound::Brush, gs::Sound::RightPick, gs::Sound::StageDone,
                              gs::Sound::Coin,  gs::Sound::WrongPick};
  float rate = 0.9f;
  for (gs::Sound s : sounds) {
    mixer.Post(PlayOf(s, gs::MixerCommand::Kind::Play, rate, true));
    rate += 0.05f;
  }
  std::vector<float> out(kFrames * gs::Mixer::kChannels);
  mixer.Render(out);
  if (mixer.BusyVoices() != gs::Mixer::kVoices) state.SkipWithError("voices not all busy");
  for (auto _ : state) {
    mixer.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state);
}
BENCHMARK(BM_MixAllVoicesBusy);

void BM_MixMusicOnly(benchmark::State& state) {
  gs::Mixer mixer;
  mixer.Post(PlayOf(gs::Sound::Music, gs::MixerCommand::Kind::Music, 1.0f, true));
  std::vector<float> out(kFrames * gs::Mixer::kChannels);
  for (auto _ : state) {
    mixer.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state);
}
BENCHMARK(BM_MixMusicOnly);

void BM_PostAndTakeOneSound(benchmark::State& state) {
  gs::Mixer mixer;
  const gs::MixerCommand chime =
      PlayOf(gs::Sound::RightPick, gs::MixerCommand::Kind::Play, 1.0f, false);
  std::vector<float> out(2 * gs::Mixer::kChannels);  // two frames: the command's cost shows
  for (auto _ : state) {
    mixer.Post(chime);
    mixer.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PostAndTakeOneSound);

void BM_MakeAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    gs::SoundBank bank = gs::MakeSoundBank();
    benchmark::DoNotOptimize(bank[0].samples.data());
  }
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
