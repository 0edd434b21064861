// Scene registration for the whole game.
#include "content/content.h"

#include "content/demo/demo_scene.h"
#include "content/showcase/showcase.h"

namespace content {

void RegisterContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterDemoScene();
  RegisterShowcaseScene();
}

std::string FirstSceneName() { return "demo"; }

}  // namespace content
