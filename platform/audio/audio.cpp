// The audio service's state: the sounds, the mixer and the device or capture, made on start.
#include "platform/audio/audio.h"

#include <array>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_file.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace gs {
namespace {

// Keeps the whole audio service in one shared state and turns requests into mixer commands.
// StartDevice and StartCapture both shut down first, then make the sound bank and mixer; a device
// is handed the mixer, while a capture is rendered by CaptureUntil. Play, the loops and the music
// build a command, post it and trace it. Without a mixer the post is dropped, but loop flags and
// traces still work. The muted and held flags gate every start and survive Shutdown.
struct State {
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<AudioDevice> device;
  bool capturing = false;
  std::vector<float> captured;
  bool muted = false;
  bool held = false;
  bool musicWanted = false;
  bool musicOn = false;
  std::array<bool, kSoundCount> looping{};
  double makingSeconds = 0;
};

// Built on first use, so no start-up order is needed.
State& S() {
  static State state;
  return state;
}

void MakeSounds() {
  State& s = S();
  const auto begin = std::chrono::steady_clock::now();
  s.bank = std::make_unique<SoundBank>(MakeSoundBank());
  s.makingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  s.mixer = std::make_unique<Mixer>();
}

const SoundClip* Clip(Sound sound) {
  State& s = S();
  return s.bank ? &(*s.bank)[static_cast<std::size_t>(sound)] : nullptr;
}

void Post(MixerCommand command) {
  if (S().mixer) S().mixer->Post(command);
}

// The command carries a raw pointer into the bank's samples, so the bank must outlive the mixer's
// use of them. The tag is the sound's number, which StopLoop uses to name what to stop.
MixerCommand PlayCommand(Sound sound, float gain, float rate, bool loop) {
  MixerCommand c;
  if (const SoundClip* clip = Clip(sound)) {
    c.samples = clip->samples.data();
    c.length = static_cast<std::uint32_t>(clip->samples.size());
  }
  c.gain = gain;
  c.rate = rate;
  c.loop = loop;
  c.tag = static_cast<int>(sound);
  return c;
}

void Started(Sound sound) {
  // Built only when someone reads it: a brush stroke's swish must not allocate on a quiet run.
  if (!Trace::Active()) return;
  Trace::Emit("sound", {{"name", std::string(SoundName(sound))}});
}

void StartMusicNow() {
  State& s = S();
  // Does nothing if the music already runs, was not asked for, or must be silent, so StartMusic,
  // SetMuted and FirstTap can all call it freely.
  if (s.musicOn || !s.musicWanted || Audio::Silent()) return;
  s.musicOn = true;
  MixerCommand c = PlayCommand(Sound::Music, 1.0f, 1.0f, true);
  c.kind = MixerCommand::Kind::Music;
  Post(c);
  Started(Sound::Music);
}

void SilenceAll() {
  State& s = S();
  Post({MixerCommand::Kind::StopAll});
  // Clearing the flags lets a later StartLoop start the sound again; loops do not come back by
  // themselves. musicWanted is kept, so the music does.
  s.looping.fill(false);
  s.musicOn = false;
}

}  // namespace

bool Audio::StartDevice(std::unique_ptr<AudioDevice> device) {
  // Also forgets a music request, so StartMusic has to come after the start.
  Shutdown();
  if (!device) return false;
  MakeSounds();
  std::string error;
  if (!device->Start(*S().mixer, &error)) {
    Log::Warning("audio: the sound device did not start (" + error + "); playing silent");
    S().mixer.reset();
    S().bank.reset();
    return false;
  }
  S().device = std::move(device);
  return true;
}

void Audio::StartCapture() {
  Shutdown();
  MakeSounds();
  S().capturing = true;
}

void Audio::CaptureUntil(double gameSeconds) {
  State& s = S();
  if (!s.capturing || !s.mixer) return;
  // The target is counted from the start of the capture, so rounding does not add up over calls
  // and a repeated time renders nothing. Rounding happens before multiplying by the channels,
  // which keeps the target at whole frames.
  const auto target = static_cast<std::size_t>(std::llround(gameSeconds * kAudioRate)) *
                      static_cast<std::size_t>(Mixer::kChannels);
  constexpr std::size_t kChunk = 512 * Mixer::kChannels;
  while (s.captured.size() < target) {
    // Renders at most 512 frames at a time: 1300 missing frames become 512, 512 and 276.
    const std::size_t n = std::min(kChunk, target - s.captured.size());
    const std::size_t at = s.captured.size();
    s.captured.resize(at + n);
    s.mixer->Render(std::span<float>(s.captured).subspan(at, n));
  }
}

// The span points into the growing buffer, so a later CaptureUntil or Shutdown can invalidate it.
std::span<const float> Audio::Captured() {
  return S().captured;
}

bool Audio::WriteCapture(const std::string& path) {
  std::string error;
  if (WriteWav(path, S().captured, Mixer::kChannels, kAudioRate, &error)) return true;
  Log::Error("audio: could not write the mix to '" + path + "': " + error);
  return false;
}

void Audio::Shutdown() {
  State& s = S();
  // Torn down from user to used: the device draws on the mixer, and the mixer's commands point
  // into the bank.
  if (s.device) s.device->Stop();
  s.device.reset();
  s.mixer.reset();
  s.bank.reset();
  s.capturing = false;
  s.captured.clear();
  // Clearing alone would keep the capture's memory reserved.
  s.captured.shrink_to_fit();
  s.looping.fill(false);
  s.musicWanted = false;
  s.musicOn = false;
}

bool Audio::Mixing() {
  return S().mixer != nullptr;
}

double Audio::SoundMakingSeconds() {
  return S().makingSeconds;
}

void Audio::Play(Sound sound, float gain, float rate) {
  if (Silent()) return;
  Post(PlayCommand(sound, gain, rate, false));
  Started(sound);
}

void Audio::StartLoop(Sound sound) {
  State& s = S();
  const auto i = static_cast<std::size_t>(sound);
  // Lets a caller ask for the loop every frame: only the first request posts a command and a trace
  // event.
  if (Silent() || s.looping[i]) return;
  s.looping[i] = true;
  Post(PlayCommand(sound, 1.0f, 1.0f, true));
  Started(sound);
}

void Audio::StopLoop(Sound sound) {
  State& s = S();
  const auto i = static_cast<std::size_t>(sound);
  if (!s.looping[i]) return;
  s.looping[i] = false;
  MixerCommand c;
  c.kind = MixerCommand::Kind::StopTag;
  c.tag = static_cast<int>(sound);
  Post(c);
}

bool Audio::Looping(Sound sound) {
  return S().looping[static_cast<std::size_t>(sound)];
}

void Audio::StartMusic() {
  S().musicWanted = true;
  StartMusicNow();
}

void Audio::SetMuted(bool muted) {
  State& s = S();
  if (s.muted == muted) return;
  s.muted = muted;
  // Tests Silent, not muted alone: unmuting while still held for the first tap keeps everything
  // quiet, and FirstTap then starts the music.
  if (Silent())
    SilenceAll();
  else
    StartMusicNow();
}

bool Audio::Muted() {
  return S().muted;
}

void Audio::HoldUntilFirstTap() {
  S().held = true;
  SilenceAll();
}

void Audio::FirstTap() {
  if (!S().held) return;
  S().held = false;
  // If the player has muted meanwhile, this does nothing and the music starts on unmuting.
  StartMusicNow();
}

bool Audio::Silent() {
  return S().muted || S().held;
}

}  // namespace gs
