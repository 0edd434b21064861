// The scene catalogue's JSON form.
#include "framework/scenes/scene_data_container.h"

#include "framework/json_fields.h"

namespace quorvel {

// Converts a scene catalogue to and from JSON, leaving each scene to the scene references' own
// conversions. Reading fills out in place, so an exception part-way can leave it partly changed.
nlohmann::ordered_json ToJson(const SceneDataContainer& container) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["LoadingScreen"] = ToJson(container.LoadingScreen);
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (const auto& s : container.Scenes) scenes.push_back(ToJson(s));
  j["Scenes"] = std::move(scenes);
  return j;
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path,
              SceneDataContainer& out) {
  JsonFields fields(json, path);
  if (const auto* loading = fields.Object("LoadingScreen"))
    FromJson(*loading, fields.PathOf("LoadingScreen"), out.LoadingScreen);
  if (const auto* scenes = fields.Array("Scenes")) {
    // A list that is present replaces the old scenes instead of adding to them.
    out.Scenes.clear();
    for (std::size_t i = 0; i < scenes->size(); ++i) {
      SceneData scene;
      // The index goes into the path, so the third scene is read under a path ending in [2].
      FromJson((*scenes)[i], fields.PathOf("Scenes") + "[" + std::to_string(i) + "]", scene);
      out.Scenes.push_back(std::move(scene));
    }
  }
}

}  // namespace quorvel
