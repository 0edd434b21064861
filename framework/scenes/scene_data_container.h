// The scene catalogue, resources/SceneData.json, made at design time:
//   {"LoadingScreen": {"Guid": "...", "SceneName": "Loading"},
//    "Scenes": [{"Guid": "...", "SceneName": "Tutorial1", "SceneType": 1}, ...]}
// Scenes are the level scenes in play order; SceneType 0 is an ordinary scene, 1 a tutorial scene.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data_instance.h"
#include "framework/scenes/scene_data.h"

namespace quorvel {

class SceneDataContainer : public DataInstance<SceneDataContainer> {
 public:
  static constexpr std::string_view kClassName = "SceneDataContainer";
  static constexpr FileNameAttribute kFileNameAttribute{"SceneData"};

  SceneDataBase LoadingScreen;
  std::vector<SceneData> Scenes;
};

nlohmann::ordered_json ToJson(const SceneDataContainer& container);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, SceneDataContainer& out);

}  // namespace quorvel
