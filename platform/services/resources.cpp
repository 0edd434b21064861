// Loading JSON data assets from the resource folder by name.
#include "platform/services/resources.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"

namespace gs {
namespace {

// The assets parsed last, each with the text it was parsed from: an asset read again with the
// same text (the level designs are read several times at every level change) is handed a copy
// of what that text gave instead of being parsed again; a changed text is parsed afresh. Only
// small assets are kept, and only so many, the oldest going first.
constexpr std::size_t kMostKeptText = 8 * 1024;
constexpr std::size_t kMostKept = 32;

struct ParsedAsset {
  std::string path;
  std::string text;
  nlohmann::json json;
};

std::vector<ParsedAsset>& ParsedAssets() {
  static std::vector<ParsedAsset> kept;
  return kept;
}

void KeepParsed(const std::string& path, std::string&& text, const nlohmann::json& json) {
  if (text.size() > kMostKeptText) return;
  auto& kept = ParsedAssets();
  std::erase_if(kept, [&](const ParsedAsset& a) { return a.path == path; });
  if (kept.size() >= kMostKept) kept.erase(kept.begin());
  kept.push_back({path, std::move(text), json});
}

}  // namespace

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
  for (const ParsedAsset& a : ParsedAssets())
    if (a.path == path && a.text == *text) return a.json;
  nlohmann::json json;
  if (!ParseJsonLimited(*text, json, error))
    throw ResourceError("data asset '" + path + "' is not valid JSON: " + error);
  KeepParsed(path, std::move(*text), json);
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
