// Loading JSON data assets from the resource folder by name.
#include "platform/services/resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/services/files.h"
#include "platform/services/json_input.h"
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
  nlohmann::json json;
  if (!ParseJsonLimited(*text, json, error))
    throw ResourceError("data asset '" + path + "' is not valid JSON: " + error);
  return json;
}

std::vector<std::string> Resources::CheckAll() {
  std::vector<std::string> problems;
  std::error_code ec;
  const std::string& root = Paths::ResourceFolder();
  if (!std::filesystem::is_directory(root, ec)) {
    problems.push_back("resource folder '" + root + "' not found");
    return problems;
  }
  std::vector<std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string error;
    auto text = Files::ReadText(file, &error);
    if (!text) {
      problems.push_back(error);
      continue;
    }
    nlohmann::json json;
    if (!ParseJsonLimited(*text, json, error))
      problems.push_back("data asset '" + file + "' is not valid JSON: " + error);
    else if (json.is_discarded())
      problems.push_back("data asset '" + file + "' is empty");
  }
  return problems;
}

std::string ToPrettyJson(const nlohmann::ordered_json& value) {
  return value.dump(2);
}

}  // namespace gs
