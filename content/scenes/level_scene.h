// The level scenes of the catalogue ("Tutorial1", "Level1", "Level2"): one builder, a look per
// scene. A build runs over several frames (textures, the room and the streamer, the templates
// and level assets, the HUD, the stage controller) and reports its progress between them.
#pragma once

#include <string>
#include <vector>

namespace content {

// The catalogue's level scene names this content builds.
const std::vector<std::string>& LevelSceneNames();
void RegisterLevelScenes();

}  // namespace content
