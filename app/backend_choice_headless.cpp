// The backend of a build without SDL and GL: headless only, and without pictures.
#include "app/backend_choice.h"
#include "platform/backend/headless/headless_backend.h"

namespace app {

std::unique_ptr<gs::Backend> ChooseBackend(const gs::CommandLine& options, std::string* error) {
  if (!options.headless) {
    if (error) *error = "this build has no window; run with --headless";
    return nullptr;
  }
  if (!options.screenshots.empty()) {
    if (error) *error = "this build has no renderer for --screenshot";
    return nullptr;
  }
  return std::make_unique<gs::HeadlessBackend>(glm::ivec2{options.width, options.height});
}

void StartSound(const gs::CommandLine&) {}

void PrepareDataFolder(const gs::CommandLine&) {}

bool FramesRunAfterMain() {
  return false;
}

}  // namespace app
