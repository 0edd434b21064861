// ExtensionMethods::GetSceneLoader: starts loading the scene a reference names, the way the
// settings asset's LevelLoadMethod says (Default: by SceneName through the scene service,
// Addressables: by Guid through the addressable-content service). nullptr for a missing
// reference; std::out_of_range for a LevelLoadMethod outside 0 and 1 (or a missing settings asset).
#pragma once

#include <memory>

#include "framework/scenes/async_scene_loader_interface.h"
#include "framework/scenes/scene_data.h"

namespace quorvel::ExtensionMethods {

std::unique_ptr<IAsyncSceneLoader> GetSceneLoader(const SceneDataBase* sceneData);

}  // namespace quorvel::ExtensionMethods
