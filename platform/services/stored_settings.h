// Stored settings: integers by key, kept in settings.json in the data folder. SetInt changes the
// value in memory; Save writes the file (crash-safe). Values survive a restart.
#pragma once

#include <string>
#include <string_view>

namespace gs {

class StoredSettings {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static bool Save();
  // Drops the in-memory copy so the next read loads the file again (tests; a new data folder).
  static void Reload();
};

}  // namespace gs
