// DataHelper: the access point to the player record and the generic file operations.
// LevelNo and ReviewPromptRequested save Player.json whenever they are set, also when the value
// does not change.
//
// TrySave writes the pretty-printed JSON of a record crash-safely (a temporary file of its own
// beside the target, flushed, then renamed over it), so a crash or a full disk never leaves a
// half-written file; it logs "Directory does not exists" when the folder is missing and an error
// naming the file for any other failure, and returns false then. Each successful save is written
// to the run trace as {"event":"save","file":"Player.json"}.
//
// TryLoad returns false with nothing in DATA when the file is missing; a new record is then used.
// Whatever else is at the path, the player's file is never lost:
//  - damaged (not JSON, invalid UTF-8, nested too deep, a member of the wrong type): an error
//    naming the file and the problem; the file is set aside as "<path>.corrupt" (".corrupt.1", ...
//    up to ten, the last name replaced after that), so a later save cannot overwrite it;
//  - refused (cannot be read, e.g. no permission, or not a regular file: a folder, a FIFO): an
//    error naming the file and the reason; the file stays where it is, and every later TrySave to
//    that path is refused too, so this run plays on with its record in memory only.
// Missing members keep the new record's defaults and unknown members are ignored. A record type T
// provides ToJson(const T&), FromJson(const nlohmann::ordered_json&, const std::string& path, T&)
// and may provide RepairLoaded(T&, const std::string& file) for values it mends after reading.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/player.h"
#include "platform/services/json_input.h"

namespace quorvel {

// Records without values to mend.
template <class T>
void RepairLoaded(T&, const std::string&) {}

class DataHelper {
 public:
  static GameData& Data();
  static quorvel::Settings& Settings();

  static int LevelNo();
  // Stores the larger of 1 and VALUE, then saves.
  static void SetLevelNo(int value);
  static bool ReviewPromptRequested();
  static void SetReviewPromptRequested(bool value);
  // The level number after LEVEL; the largest level number is followed by itself.
  static int NextLevelNo(int level);

  template <class T>
  static bool TrySave(const T& data, const std::string& path) {
    return SaveJson(ToJson(data), path);
  }

  template <class T>
  static bool TryLoad(std::optional<T>& data, const std::string& path) {
    data.reset();
    std::optional<std::string> text;
    if (!ReadRecordFile(path, text)) return false;
    std::string problem;
    data = ReadRecord<T>(*text, path, &problem);
    if (!data) SetAsideDamaged(path, problem);
    return data.has_value();
  }

  // The record in TEXT, the bytes of the file PATH (named in messages); nothing, with the
  // problem in PROBLEM, when they are damaged. Touches no file; any input gives a result.
  template <class T>
  static std::optional<T> ReadRecord(std::string_view text, const std::string& path,
                                     std::string* problem = nullptr) {
    try {
      auto json = gs::ParseJsonInput(text);
      T record;
      FromJson(json, std::string(), record);
      RepairLoaded(record, path);
      return record;
    } catch (const std::exception& e) {
      if (problem) *problem = gs::Utf8Printable(e.what());
      return std::nullopt;
    }
  }

  // Whether TryLoad refused the file at PATH in this run (so nothing is saved over it).
  static bool IsRefused(const std::string& path);
  // Forgets the refused files (tests start from a clean slate).
  static void ResetRunState();

 private:
  static bool SaveJson(const nlohmann::ordered_json& json, const std::string& path);
  // False when the file is missing (quietly) or is refused (an error in the log).
  static bool ReadRecordFile(const std::string& path, std::optional<std::string>& text);
  static void Refuse(const std::string& path, const std::string& problem);
  static void SetAsideDamaged(const std::string& path, const std::string& problem);
};

}  // namespace quorvel
