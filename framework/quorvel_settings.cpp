// The framework settings asset's JSON form.
#include "framework/quorvel_settings.h"

#include "framework/json_fields.h"

namespace quorvel {

// Converts the settings asset to and from JSON, leaving the nested DefaultSettings to the Settings
// overloads that the player record also uses.
nlohmann::ordered_json ToJson(const QuorvelSettings& settings) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["LevelLoadMethod"] = static_cast<std::int32_t>(settings.LevelLoadMethod);
  j["DefaultSettings"] = ToJson(settings.DefaultSettings);
  return j;
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path, QuorvelSettings& out) {
  JsonFields fields(json, path);
  // The enumeration is read as an integer, so the text "Default" in place of 0 is a type error.
  fields.Read("LevelLoadMethod", out.LevelLoadMethod);
  if (const auto* defaults = fields.Object("DefaultSettings"))
    FromJson(*defaults, fields.PathOf("DefaultSettings"), out.DefaultSettings);
}

}  // namespace quorvel
