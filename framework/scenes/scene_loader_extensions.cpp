// Choosing the scene loader of a scene reference.
#include "framework/scenes/scene_loader_extensions.h"

#include <stdexcept>
#include <string>

#include "framework/quorvel_settings.h"
#include "framework/scenes/addressables_scene_loader.h"
#include "framework/scenes/default_scene_loader.h"

namespace quorvel::ExtensionMethods {

// Maps a scene reference and one setting to a loader object that the caller owns. A null reference
// is answered before the settings are looked at, so it gives nullptr even when the settings asset
// is missing.
std::unique_ptr<IAsyncSceneLoader> GetSceneLoader(const SceneDataBase* sceneData) {
  if (!sceneData) return nullptr;
  const QuorvelSettings* settings = QuorvelSettings::Instance();
  if (!settings) throw std::out_of_range("the settings asset QuorvelSettings is missing");
  switch (settings->LevelLoadMethod) {
    case LevelLoadMethod::Addressables:
      return std::make_unique<AddressablesSceneLoader>(sceneData->Guid);
    case LevelLoadMethod::Default:
      return std::make_unique<DefaultSceneLoader>(sceneData->SceneName);
  }
  // Reached when the setting matches neither case: a value of 2, say, leaves the switch and is
  // named in the message.
  throw std::out_of_range("LevelLoadMethod " +
                          std::to_string(static_cast<int>(settings->LevelLoadMethod)) +
                          " is neither 0 (Default) nor 1 (Addressables)");
}

}  // namespace quorvel::ExtensionMethods
