// The level scenes of the catalogue (the tutorials "Tutorial1" and "Tutorial2", then "Level1" to
// "Level4"): one builder, a look per scene (scene_look.h). A build runs over several frames
// (textures, the room and the streamer, the templates and level assets, the HUD, the stage
// controller) and reports its progress between them.
#pragma once

#include <string>
#include <vector>

namespace content {

// The catalogue's level scene names this content builds.
const std::vector<std::string>& LevelSceneNames();
void RegisterLevelScenes();

}  // namespace content
