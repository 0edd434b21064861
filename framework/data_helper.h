// DataHelper: the access point to the player record and the generic file operations.
// LevelNo and ReviewPromptRequested save Player.json whenever they are set, also when the value
// does not change.
//
// TrySave writes the pretty-printed JSON of a record crash-safely (a temporary file beside the
// target, flushed, then renamed over it), so a crash or a full disk never leaves a half-written
// file; it logs "Directory does not exists" when the folder is missing and an error naming the
// file for any other failure, and returns false then. Each successful save is written to the run
// trace as {"event":"save","file":"Player.json"}.
//
// TryLoad returns false with nothing in DATA when the file is missing. A file that exists but
// cannot be read, parsed or holds members of the wrong type is an error in the log naming the
// file and the problem; the bad file is moved aside to "<path>.corrupt" (so a later save cannot
// overwrite it) and TryLoad returns false. Missing members keep the new record's defaults and
// unknown members are ignored. A record type T provides ToJson(const T&) and
// FromJson(const nlohmann::ordered_json&, const std::string& path, T&).
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/player.h"

namespace quorvel {

class DataHelper {
 public:
  static GameData& Data();
  static quorvel::Settings& Settings();

  static int LevelNo();
  // Stores the larger of 1 and VALUE, then saves.
  static void SetLevelNo(int value);
  static bool ReviewPromptRequested();
  static void SetReviewPromptRequested(bool value);

  template <class T>
  static bool TrySave(const T& data, const std::string& path) {
    return SaveJson(ToJson(data), path);
  }

  template <class T>
  static bool TryLoad(std::optional<T>& data, const std::string& path) {
    data.reset();
    std::optional<std::string> text;
    if (!ReadRecordFile(path, text)) return false;
    try {
      auto json = nlohmann::ordered_json::parse(*text);
      T record;
      FromJson(json, std::string(), record);
      data = std::move(record);
      return true;
    } catch (const std::exception& e) {
      SetAsideCorrupt(path, e.what());
      return false;
    }
  }

 private:
  static bool SaveJson(const nlohmann::ordered_json& json, const std::string& path);
  // False when the file is missing (quietly) or cannot be read (an error in the log).
  static bool ReadRecordFile(const std::string& path, std::optional<std::string>& text);
  static void SetAsideCorrupt(const std::string& path, const std::string& problem);
};

}  // namespace quorvel
