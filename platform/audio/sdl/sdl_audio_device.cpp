// SDL2 audio output: 44.1 kHz float stereo, 512-frame buffers, SDL converting if the card wants
// something else.
#include "platform/audio/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <span>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_clip.h"

namespace gs {
namespace {

// Start opens the default output, and SDL's audio thread then calls Pull, which passes its byte
// buffer to the mixer's Render as floats. Pull uses _mixer without a check, so it is set before
// the device runs and cleared only after the device is closed. Stop undoes as much as Start got
// done, so it also serves the failure path and the destructor, and may run twice.
class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Stop(); }

  bool Start(Mixer& mixer, std::string* error) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("SDL audio: ") + SDL_GetError();
      return false;
    }
    _subsystem = true;
    _mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (_device == 0) {
      // The message is copied before Stop, whose SDL calls could replace it.
      if (error) *error = std::string("SDL audio: ") + SDL_GetError();
      Stop();
      return false;
    }
    // SDL opens a device paused, so callbacks begin only here.
    SDL_PauseAudioDevice(_device, 0);
    return true;
  }

  void Stop() override {
    if (_device != 0) SDL_CloseAudioDevice(_device);  // waits for a callback in progress
    _device = 0;
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    _mixer = nullptr;
  }

 private:
  static void SDLCALL Pull(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(bytes) / sizeof(float));
    device->_mixer->Render(out);
  }

  Mixer* _mixer = nullptr;
  SDL_AudioDeviceID _device = 0;
  bool _subsystem = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() {
  return std::make_unique<SdlAudioDevice>();
}

}  // namespace gs
