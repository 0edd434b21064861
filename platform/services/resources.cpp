// Loading JSON data assets from the resource folder by name.
#include "platform/services/resources.h"

#include "platform/services/files.h"
#include "platform/services/paths.h"

namespace gs {

std::string Resources::PathOf(std::string_view name) {
  std::string file(name);
  if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
  return Files::Join(Paths::ResourceFolder(), file);
}

bool Resources::Exists(std::string_view name) {
  return Files::Exists(PathOf(name));
}

nlohmann::json Resources::LoadJson(std::string_view name) {
  std::string path = PathOf(name);
  std::string error;
  auto text = Files::ReadText(path, &error);
  if (!text) throw ResourceError("data asset '" + std::string(name) + "' not found: " + error);
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ResourceError("data asset '" + path + "' is not valid JSON: " + e.what());
  }
}

std::string ToPrettyJson(const nlohmann::ordered_json& value) {
  return value.dump(2);
}

}  // namespace gs
