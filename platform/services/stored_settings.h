// Stored settings: integers by key, kept in settings.json in the data folder. A change (SetInt of
// a new value, DeleteKey of a present key) is written at once, crash-safe: the file either keeps
// its old content or has the new one. Setting the value a key already holds writes nothing. A
// failed write is an error in the log; the value stays changed in memory and the next change or
// Save tries again. Values survive a restart.
//
// A bad file never stops the game. A settings.json that is not one JSON object (bad syntax,
// invalid UTF-8, nested too deep) is damaged: it is set aside as settings.json.corrupt (then
// .corrupt.1, ... as Files::SetAside numbers them) and the settings start empty. A member that is
// not a 32-bit integer is reported, reads as the default and is written back as it was. A
// settings.json that cannot be read (no permission) or is no regular file (a folder, a FIFO) is
// refused and kept: the settings start empty and this run writes nothing over it.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The content of a settings file, read from its bytes.
struct StoredSettingsContent {
  std::map<std::string, int, std::less<>> values;
  nlohmann::ordered_json others = nlohmann::ordered_json::object();  // kept as they are
  std::vector<std::string> warnings;  // one per member in `others`, naming the file and key
  std::optional<std::string> damage;  // why the whole file is unusable (then all else is empty)
};

class StoredSettings {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  // Returns false only when the value changed and could not be written.
  static bool SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  // Writes every value now; false (with an error in the log) when the file cannot be written.
  static bool Save();
  // Drops the in-memory copy so the next read loads the file again (tests; a new data folder).
  static void Reload();

  // Reads settings from the bytes of a settings file; FILE names it in messages. Touches no file
  // and logs nothing; any input gives a result.
  static StoredSettingsContent Parse(std::string_view bytes, std::string_view file);
};

}  // namespace gs
