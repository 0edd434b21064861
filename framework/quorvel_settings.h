// The framework settings asset, resources/QuorvelSettings.json:
//   {"LevelLoadMethod": 0, "DefaultSettings": {"reviewPromptLevel": 3, "targetFramerate": 60}}
// LevelLoadMethod chooses how level scenes are loaded (0 by scene name through the scene service,
// 1 by key through the addressable-content service); DefaultSettings are the settings a new
// player starts with. It carries no file-name mark, so it is found under its class name.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/data_instance.h"
#include "framework/player.h"

namespace quorvel {

enum class LevelLoadMethod : std::int32_t { Default = 0, Addressables = 1 };

class QuorvelSettings : public DataInstance<QuorvelSettings> {
 public:
  static constexpr std::string_view kClassName = "QuorvelSettings";

  quorvel::LevelLoadMethod LevelLoadMethod = quorvel::LevelLoadMethod::Default;
  Settings DefaultSettings;
};

nlohmann::ordered_json ToJson(const QuorvelSettings& settings);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, QuorvelSettings& out);

}  // namespace quorvel
