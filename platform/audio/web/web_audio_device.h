// The browser's sound output through Web Audio: a ScriptProcessorNode asks for buffers on the
// page's thread and copies them out of the mixer. Built only under emscripten.
//
// Hooking it in: the web backend calls Audio::HoldUntilFirstTap() and
// Audio::StartDevice(MakeWebAudioDevice()) at start, then WebAudioFirstTap() from the first
// pointer or key event (a browser lets a page sound only from inside a user gesture).
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace gs {

std::unique_ptr<AudioDevice> MakeWebAudioDevice();
// Makes (or resumes) the page's audio context and lets the game sound (call from a user gesture).
void WebAudioFirstTap();

}  // namespace gs
