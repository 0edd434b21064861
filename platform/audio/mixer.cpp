// Mixing on the audio thread: commands first, then every busy voice and the music, then the
// master gain and the limiter.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace gs {
namespace {
// Render empties the command queue through Apply, which only edits voice records; then MixVoice
// adds the busy voices and the music into the buffer, and the master gain and Limit finish each
// sample. A null samples pointer means a voice is free, and both Apply and MixVoice rely on that.
// The voices, music and master gain carry no lock, so only the rendering thread may touch them;
// the queue is the one way in.
constexpr float kKnee = 0.8f;
}  // namespace

float Mixer::Limit(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 gives 0.8 + 0.2
  // * tanh(1), about 0.95.
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return std::copysign(std::min(bent, 1.0f), x);
}

int Mixer::BusyVoices() const {
  return static_cast<int>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::Apply(const MixerCommand& c) {
  switch (c.kind) {
    case MixerCommand::Kind::Play: {
      if (!c.samples || c.length == 0) return;
      // A free voice, else the oldest one-shot, else the oldest of all.
      Voice* chosen = nullptr;
      for (Voice& v : _voices)
        if (!v.samples) {
          chosen = &v;
          break;
        }
      // Pass 1 runs only when every voice loops, so a loop is taken last.
      for (int pass = 0; !chosen && pass < 2; ++pass)
        for (Voice& v : _voices)
          if ((pass == 1 || !v.loop) && (!chosen || v.started < chosen->started)) chosen = &v;
      *chosen = Voice{c.samples, c.length, 0.0,       c.gain, c.rate > 0 ? c.rate : 1.0f,
                      c.loop,    c.tag,    ++_starts, -1};
      return;
    }
    case MixerCommand::Kind::StopTag:
      // Testing fade < 0 keeps a repeated stop from restarting a fade already under way.
      for (Voice& v : _voices)
        if (v.samples && v.tag == c.tag && v.fade < 0) v.fade = kFadeFrames;
      return;
    case MixerCommand::Kind::StopAll:
      for (Voice& v : _voices)
        if (v.samples && v.fade < 0) v.fade = kFadeFrames;
      if (_music.samples && _music.fade < 0) _music.fade = kFadeFrames;
      return;
    case MixerCommand::Kind::Music:
      if (!c.samples || c.length == 0) return;
      // Music ignores the command's rate and loop flag.
      _music = Voice{c.samples, c.length, 0.0, c.gain, 1.0f, true, c.tag, 0, -1};
      return;
    case MixerCommand::Kind::StopMusic:
      if (_music.samples && _music.fade < 0) _music.fade = kFadeFrames;
      return;
    case MixerCommand::Kind::MasterGain:
      _master = std::clamp(c.gain, 0.0f, 1.0f);
      return;
  }
}

void Mixer::MixVoice(Voice& v, std::span<float> out) {
  const std::size_t frames = out.size() / kChannels;
  const double length = static_cast<double>(v.length);
  for (std::size_t i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!v.loop) {
        v.samples = nullptr;
        return;
      }
      // Keeping the fraction holds the loop in time: with length 100, position 100.5 becomes 0.5.
      v.position = std::fmod(v.position, length);
    }
    const auto at = static_cast<std::uint32_t>(v.position);
    const float frac = static_cast<float>(v.position - at);
    const std::uint32_t next = at + 1 < v.length ? at + 1 : (v.loop ? 0 : at);
    float s = v.samples[at] + (v.samples[next] - v.samples[at]) * frac;
    float g = v.gain;
    if (v.fade >= 0) {
      // The count carries over between buffers; the last audible frame has gain 1/256, then the
      // voice is freed.
      if (v.fade == 0) {
        v.samples = nullptr;
        return;
      }
      g *= static_cast<float>(v.fade) / kFadeFrames;
      --v.fade;
    }
    s *= g;
    out[i * kChannels] += s;
    out[i * kChannels + 1] += s;
    v.position += v.rate;
  }
}

void Mixer::Render(std::span<float> out) {
  while (auto command = _queue.Pop()) Apply(*command);
  // MixVoice adds to the buffer, so it must start at zero.
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& v : _voices)
    if (v.samples) MixVoice(v, out);
  if (_music.samples) MixVoice(_music, out);
  for (float& s : out) s = Limit(s * _master);
}

}  // namespace gs
