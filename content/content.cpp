// Scene registration for the whole game: the splash (the first scene), the loading screen, the
// catalogue's level scenes, and the engine demo.
#include "content/content.h"

#include "content/demo/demo_scene.h"
#include "content/scenes/framework_scenes.h"
#include "content/scenes/level_scene.h"
#include "content/showcase/showcase.h"

namespace content {

void RegisterContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterDemoScene();
  RegisterSplashScene();
  RegisterLoadingScene();
  RegisterLevelScenes();
  RegisterShowcaseScene();
}

std::string FirstSceneName() {
  return kSplashScene;
}

}  // namespace content
