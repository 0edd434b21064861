// The spray holder and the spray manager of a level scene.
#include "content/scenes/spray_holder.h"

#include "content/scenes/level_world.h"
#include "game/show/asset_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace content {

void BuildSprayHolder(gs::Engine&, WorldParts&) {}

void MakeHairTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture&,
                     std::vector<gs::Object*>& made) {
  gs::Object& t = engine.CreateTemplate("HairLine_Dye");
  assets.AddTemplate(t.name(), t);
  made.push_back(&t);
}

}  // namespace content
