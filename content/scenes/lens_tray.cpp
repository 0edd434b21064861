// The lens tray and the lens manager of a level scene.
#include "content/scenes/lens_tray.h"

#include "content/scenes/level_world.h"
#include "game/show/asset_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace content {

void BuildLensTray(gs::Engine&, WorldParts&) {}

void MakeLensTargets(gs::Engine& engine, glam::AssetRegistry& assets,
                     std::vector<gs::Object*>& made) {
  gs::Object& t = engine.CreateTemplate("EyeLine_Lens");
  assets.AddTemplate(t.name(), t);
  made.push_back(&t);
}

}  // namespace content
