// The backends of the browser build: the page's canvas, or headless without pictures.
#include "app/backend_choice.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/web/browser_backend.h"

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

}  // namespace app
