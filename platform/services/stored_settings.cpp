// Stored integer settings in settings.json of the data folder, written whenever a value changes;
// a damaged file is set aside, an unreadable one is kept and not written over.
#include "platform/services/stored_settings.h"

#include "platform/core/log.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"
#include "platform/services/save_report.h"

namespace gs {
namespace {
// Keeps the settings in one in-process store, filled from the file on first use and written back
// whole after a change. The get, set, delete and save calls go through Loaded, which reads the
// file again when its path has changed or Reload was called. Integers that fit an int go in one
// map; other entries are carried through saves in a second object. A refusal recorded while
// loading blocks saving, though values can still be set and read in memory.
constexpr const char* kSettingsFile = "settings.json";
constexpr int kDamagedFilesKept = 10;

// A key is in values or in others, not in both. Save relies on this: it writes others second, so a
// key in both would lose its integer.
struct Store {
  std::string loadedFrom;
  std::map<std::string, int, std::less<>> values;
  nlohmann::ordered_json others = nlohmann::ordered_json::object();
  bool loaded = false;
  // The file could not be read or is not a regular file: it is kept, and nothing is written.
  std::optional<std::string> refusal;
};
Store& TheStore() {
  static Store store;
  return store;
}
std::string SettingsPath() {
  return Files::Join(Paths::DataFolder(), kSettingsFile);
}

std::string Quoted(std::string_view text) {
  // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
  return '\'' + Utf8Printable(text) + "'";
}

void Refuse(Store& s, const std::string& path, const std::string& problem) {
  s.refusal = problem;
  Log::Error("stored settings: " + Utf8Printable(problem) + "; " + Quoted(path) +
             " is kept as it is, the settings start empty and this run does not save them");
}

void LoadFile(Store& s, const std::string& path) {
  Files::RemoveStaleTemporaries(path);
  switch (Files::KindOf(path)) {
    // No file is the normal first run: the store stays empty without a refusal, so the first save
    // can create the file.
    case FileKind::Missing:
      return;
    case FileKind::Regular:
      break;
    case FileKind::Directory:
    case FileKind::Other: {
      std::string error;
      Files::ReadText(path, &error);  // says what the path is
      Refuse(s, path, error.empty() ? Quoted(path) + " is not a regular file" : error);
      return;
    }
  }
  std::string error;
  auto text = Files::ReadText(path, &error);
  if (!text) {
    Refuse(s, path, error);
    return;
  }
  StoredSettingsContent content = StoredSettings::Parse(*text, path);
  if (content.damage) {
    std::string problem =
        "stored settings " + Quoted(path) + " are damaged (" + *content.damage + ")";
    // Moving the damaged file away frees its name for the next save. If the move fails, the
    // refusal keeps that save from replacing the only copy.
    if (auto aside = Files::SetAside(path, ".corrupt", kDamagedFilesKept, &error)) {
      Log::Error(problem + "; the file is kept as " + Quoted(*aside) +
                 " and the settings start empty");
    } else {
      Refuse(s, path, problem + " and cannot be set aside: " + error);
    }
    return;
  }
  for (const auto& warning : content.warnings) Log::Warning(warning);
  s.values = std::move(content.values);
  s.others = std::move(content.others);
}

Store& Loaded() {
  Store& s = TheStore();
  std::string path = SettingsPath();
  if (s.loaded && s.loadedFrom == path) return s;
  // Starting from a fresh store drops the values and any refusal that belonged to the previous
  // path.
  s = Store{};
  // Set before reading, so a file that cannot be loaded is tried once and not at each call.
  s.loaded = true;
  s.loadedFrom = path;
  LoadFile(s, path);
  return s;
}
}  // namespace

StoredSettingsContent StoredSettings::Parse(std::string_view bytes, std::string_view file) {
  StoredSettingsContent content;
  nlohmann::ordered_json json;
  try {
    json = ParseJsonInput(bytes);
  } catch (const JsonInputError& e) {
    content.damage = e.what();
    return content;
  }
  if (!json.is_object()) {
    content.damage = std::string("the file should hold one object, not ") + json.type_name();
    return content;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    const auto& value = it.value();
    if (value.is_number_integer()) {
      // Unsigned values are compared as unsigned, because 18446744073709551615 read as long long
      // would turn into -1 and pass. 2147483647 fits and 2147483648 does not.
      const bool fits =
          value.is_number_unsigned()
              ? value.get<unsigned long long>() <= 2147483647ULL
              : value.get<long long>() >= -2147483648LL && value.get<long long>() <= 2147483647LL;
      if (fits) {
        content.values[it.key()] = static_cast<int>(value.get<long long>());
        continue;
      }
    }
    content.warnings.push_back(
        "stored settings " + Quoted(file) + ": key " + Quoted(it.key()) + " holds " +
        (value.is_number_integer() ? std::string("an integer outside 32 bits")
                                   : std::string(value.type_name())) +
        ", not an integer; it reads as the default and is kept as it is");
    content.others[it.key()] = value;
  }
  return content;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->second;
}

bool StoredSettings::SetInt(std::string_view key, int value) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return true;
  s.values[std::string(key)] = value;
  // An entry of another type under this key has to go, or Save would write it over the new number.
  s.others.erase(std::string(key));
  // When the save fails the new value stays in memory, and the next save that succeeds carries it.
  return Save();
}

bool StoredSettings::HasKey(std::string_view key) {
  auto& v = Loaded().values;
  // A key whose entry is not a 32-bit integer counts as absent, in line with GetInt giving the
  // default for it.
  return v.find(key) != v.end();
}

bool StoredSettings::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // Also removes an entry that HasKey does not see, such as a string, so deleting one still leads
  // to a save.
  const bool other = s.others.erase(std::string(key)) > 0;
  if (it == s.values.end() && !other) return true;
  if (it != s.values.end()) s.values.erase(it);
  return Save();
}

bool StoredSettings::Save() {
  Store& s = Loaded();
  if (s.refusal) {
    Log::Error("stored settings: not saved, " + Quoted(SettingsPath()) +
               " was refused at start-up (" + Utf8Printable(*s.refusal) + ")");
    return false;
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Integers come first in key order, then the other entries in the order they were read.
  for (const auto& [k, v] : s.values) j[k] = v;
  for (auto it = s.others.begin(); it != s.others.end(); ++it) j[it.key()] = it.value();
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
  // The old values stay until the next access, when Loaded replaces the whole store; changes that
  // never reached the file are lost then.
  TheStore().loaded = false;
}

}  // namespace gs
