// Data assets: JSON files in the resource folder, loaded by name ("QuorvelSettings" reads
// QuorvelSettings.json; "levels/Level1" reads levels/Level1.json). A missing or malformed asset
// throws ResourceError whose message names the file and the problem (line and column for JSON).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Resources {
 public:
  static nlohmann::json LoadJson(std::string_view name);
  static bool Exists(std::string_view name);
  static std::string PathOf(std::string_view name);
  // Parses every .json asset under the resource folder; returns one message per broken or
  // unreadable file (empty when all are sound). The app checks this before it starts.
  static std::vector<std::string> CheckAll();
};

// Pretty-printed JSON as the game writes it (two-space indent).
std::string ToPrettyJson(const nlohmann::ordered_json& value);

}  // namespace gs
