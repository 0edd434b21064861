// Where the mixer's output goes: a sound card (SDL on the desktop) or Web Audio in the browser.
// A device pulls buffers from the mixer on its own thread or callback; Start hands it the mixer.
#pragma once

#include <string>

namespace gs {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Opens the output and starts pulling from MIXER. False, with the reason, when it cannot.
  virtual bool Start(Mixer& mixer, std::string* error) = 0;
  // Stops pulling; after it returns the mixer is no longer touched.
  virtual void Stop() = 0;
};

}  // namespace gs
