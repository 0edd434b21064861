// Stored settings: integers by key, kept in settings.json in the data folder. A change (SetInt of
// a new value, DeleteKey of a present key) is written at once, crash-safe: the file either keeps
// its old content or has the new one. Setting the value a key already holds writes nothing. A
// failed write is an error in the log; the value stays changed in memory and the next change or
// Save tries again. Values survive a restart.
#pragma once

#include <string>
#include <string_view>

namespace gs {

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
};

}  // namespace gs
