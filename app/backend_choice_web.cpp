// The backends of the browser build: the page's canvas, or headless without pictures.
#include "app/backend_choice.h"
#include "platform/audio/audio.h"
#include "platform/audio/web/web_audio_device.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/web/browser_backend.h"
#include "platform/backend/web/browser_storage.h"

namespace app {

std::unique_ptr<gs::Backend> ChooseBackend(const gs::CommandLine& options, std::string* error) {
  if (options.headless && !options.screenshots.empty()) {
    if (error) *error = "this build has no renderer for --screenshot";
    return nullptr;
  }
  if (options.headless)
    return std::make_unique<gs::HeadlessBackend>(glm::ivec2{options.width, options.height});
  return gs::MakeBrowserBackend();
}

// The page may sound only after the player's first tap: until then everything is held silent.
void StartSound(const gs::CommandLine& options) {
  if (options.headless) return;
  gs::Audio::HoldUntilFirstTap();
  gs::Audio::StartDevice(gs::MakeWebAudioDevice());
}

void PrepareDataFolder(const gs::CommandLine& options) {
  if (options.headless) return;
  gs::UseBrowserFolders();
  gs::KeepDataFolderInBrowserStorage();
}

bool FramesRunAfterMain() {
  return gs::BrowserFramesRunning();
}

}  // namespace app
