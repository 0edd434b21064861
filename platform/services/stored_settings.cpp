// Stored integer settings in settings.json of the data folder, written whenever a value changes.
#include "platform/services/stored_settings.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/log.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"
#include "platform/services/save_report.h"

namespace gs {
namespace {
constexpr const char* kSettingsFile = "settings.json";
struct Store {
  std::string loadedFrom;
  std::map<std::string, int, std::less<>> values;
  bool loaded = false;
};
Store& TheStore() {
  static Store store;
  return store;
}
std::string SettingsPath() {
  return Files::Join(Paths::DataFolder(), kSettingsFile);
}

Store& Loaded() {
  Store& s = TheStore();
  std::string path = SettingsPath();
  if (s.loaded && s.loadedFrom == path) return s;
  s.values.clear();
  s.loaded = true;
  s.loadedFrom = path;
  if (!Files::Exists(path)) return s;
  std::string error;
  auto text = Files::ReadText(path, &error);
  if (!text) {
    Log::Error("stored settings: " + error);
    return s;
  }
  try {
    auto j = nlohmann::json::parse(*text);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_number_integer()) {
        s.values[it.key()] = it.value().get<int>();
      } else {
        Log::Warning("stored settings '" + path + "': key '" + it.key() +
                     "' is not an integer and is ignored");
      }
    }
  } catch (const std::exception& e) {
    Log::Error("stored settings '" + path + "' cannot be read: " + e.what());
    Files::Rename(path, path + ".corrupt");
  }
  return s;
}
}  // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->second;
}

bool StoredSettings::SetInt(std::string_view key, int value) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it != v.end() && it->second == value) return true;
  v[std::string(key)] = value;
  return Save();
}

bool StoredSettings::HasKey(std::string_view key) {
  auto& v = Loaded().values;
  return v.find(key) != v.end();
}

bool StoredSettings::DeleteKey(std::string_view key) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return true;
  v.erase(it);
  return Save();
}

bool StoredSettings::Save() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [k, v] : Loaded().values) j[k] = v;
  std::string error;
  if (!Files::WriteAtomic(SettingsPath(), j.dump(2), &error)) {
    Log::Error("stored settings: cannot write '" + SettingsPath() + "': " + error);
    SaveReport::Failed(kSettingsFile, error);
    return false;
  }
  SaveReport::Saved(kSettingsFile);
  return true;
}

void StoredSettings::Reload() {
  TheStore().loaded = false;
}

}  // namespace gs
