// Web Audio output: 44.1 kHz stereo, 1024-frame buffers pulled from the mixer by a
// ScriptProcessorNode (no threads: the callback runs between the page's frames). The audio
// context is made at the player's first gesture: a page may not sound before it anyway, and
// making one costs the start a tenth of a second.
#include "platform/audio/web/web_audio_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/log.h"

namespace {

constexpr int kFrames = 1024;
gs::Mixer* gMixer = nullptr;
std::array<float, kFrames * gs::Mixer::kChannels> gBuffer{};

// clang-format off
EM_JS(int, gs_web_audio_available, (), {
  return (typeof window !== 'undefined') && !!(window.AudioContext || window.webkitAudioContext);
});

EM_JS(int, gs_web_audio_open, (int rate, int frames), {
  var Ctx = (typeof window !== 'undefined') && (window.AudioContext || window.webkitAudioContext);
  if (!Ctx) return 0;
  var ctx;
  try { ctx = new Ctx({sampleRate: rate}); } catch (e) { ctx = new Ctx(); }
  var node = ctx.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = function(event) {
    var left = event.outputBuffer.getChannelData(0);
    var right = event.outputBuffer.getChannelData(1);
    var base = Module['_gs_web_audio_pull'](left.length) >> 2;
    for (var i = 0; i < left.length; ++i) {
      left[i] = HEAPF32[base + 2 * i];
      right[i] = HEAPF32[base + 2 * i + 1];
    }
  };
  node.connect(ctx.destination);
  Module['gsAudio'] = {ctx: ctx, node: node};
  return 1;
});

EM_JS(int, gs_web_audio_opened, (), {
  return !!Module['gsAudio'];
});

EM_JS(void, gs_web_audio_resume, (), {
  if (Module['gsAudio']) Module['gsAudio'].ctx.resume();
});

EM_JS(void, gs_web_audio_close, (), {
  var audio = Module['gsAudio'];
  if (!audio) return;
  audio.node.onaudioprocess = null;
  audio.node.disconnect();
  audio.ctx.close();
  Module['gsAudio'] = null;
});
// clang-format on

}  // namespace

// Called by the node's callback: mixes FRAMES frames and says where they are.
extern "C" EMSCRIPTEN_KEEPALIVE float* gs_web_audio_pull(int frames) {
  const int n = frames > 0 && frames <= kFrames ? frames : kFrames;
  std::span<float> out(gBuffer.data(), static_cast<std::size_t>(n) * gs::Mixer::kChannels);
  if (gMixer)
    gMixer->Render(out);
  else
    std::fill(out.begin(), out.end(), 0.0f);
  return gBuffer.data();
}

namespace gs {
namespace {

class WebAudioDevice final : public AudioDevice {
 public:
  ~WebAudioDevice() override { Stop(); }

  bool Start(Mixer& mixer, std::string* error) override {
    gMixer = &mixer;
    if (gs_web_audio_available()) return true;
    gMixer = nullptr;
    if (error) *error = "Web Audio is not available in this browser";
    return false;
  }

  void Stop() override {
    gs_web_audio_close();
    gMixer = nullptr;
  }
};

}  // namespace

std::unique_ptr<AudioDevice> MakeWebAudioDevice() {
  return std::make_unique<WebAudioDevice>();
}

void WebAudioFirstTap() {
  // Made inside the gesture, the context runs at once; resuming covers a browser that starts
  // it suspended all the same.
  if (gMixer && !gs_web_audio_opened() && !gs_web_audio_open(kAudioRate, kFrames))
    Log::Warning("audio: the page's audio context could not be made; playing silent");
  gs_web_audio_resume();
  Audio::FirstTap();
}

}  // namespace gs
