// The backends of a desktop build: a window, or headless with pictures drawn offscreen.
#include "app/backend_choice.h"
#include "app/identity.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl/sdl_audio_device.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/offscreen/offscreen_backend.h"
#include "platform/backend/sdl/sdl_backend.h"

namespace app {

// Sorts runs by two options: headless with at least one screenshot draws offscreen, headless
// without any gets the headless backend, and the rest open an SDL window with sound. Every path
// returns a backend, so the error string is left untouched.
std::unique_ptr<gs::Backend> ChooseBackend(const gs::CommandLine& options, std::string*) {
  glm::ivec2 size{options.width, options.height};
  // Tested before plain headless, which would otherwise also take the runs that ask for pictures.
  if (options.headless && !options.screenshots.empty())
    return std::make_unique<gs::OffscreenBackend>(size);
  if (options.headless) return std::make_unique<gs::HeadlessBackend>(size);
  return std::make_unique<gs::SdlBackend>(
      gs::SdlWindowOptions{kWindowTitle, options.width, options.height});
}

void StartSound(const gs::CommandLine& options) {
  if (!options.headless) gs::Audio::StartDevice(gs::MakeSdlAudioDevice());
}

void PrepareDataFolder(const gs::CommandLine&) {}

bool FramesRunAfterMain() {
  return false;
}

}  // namespace app
