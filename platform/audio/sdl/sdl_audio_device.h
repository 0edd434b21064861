// The desktop's sound card through SDL2's audio subsystem (opened on its own, so it needs no
// window): SDL's audio thread pulls float stereo buffers from the mixer.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace gs {

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();

}  // namespace gs
