// The player record: Player holds the progress (GameData) and the per-player Settings, and is
// saved whole as Player.json. Member names and order are the file's:
//   {"gameData": {"level", "reviewPromptRequested", "playedTutorialScenes": [SceneData...]},
//    "settings": {"reviewPromptLevel", "targetFramerate"}}
// Enumerations are written as integers. Reading is tolerant of missing members (they keep their
// defaults) and of unknown ones (ignored), and strict about types (JsonShapeError). A stored
// level below 1 (an edited or old file) is read as level 1, with a warning naming the file.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scenes/scene_data.h"

namespace quorvel {

class Settings {
 public:
  Settings() = default;
  int reviewPromptLevel = 3;  // level number from which the review prompt is asked for
  int targetFramerate = 60;   // frame rate applied at start-up
};

class GameData {
 public:
  GameData() = default;
  int level = 1;  // the level being played, or the one to be played next
  bool reviewPromptRequested = false;
  std::vector<SceneData> playedTutorialScenes;  // in the order won
};

class Player {
 public:
  // A new record: level 1, no flag, nothing played, and a copy of the settings asset's
  // DefaultSettings (the class defaults of Settings when the asset is missing).
  Player();
  GameData gameData;
  Settings settings;
};

nlohmann::ordered_json ToJson(const Settings& settings);
nlohmann::ordered_json ToJson(const GameData& data);
nlohmann::ordered_json ToJson(const Player& player);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, Settings& out);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, GameData& out);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, Player& out);
// Mends what a file may hold but the game cannot play (a level below 1); FILE names it in the
// warning.
void RepairLoaded(Player& player, const std::string& file);

// The record that the bytes of a Player.json hold, read exactly as at start-up but without any
// file; nothing (and the problem in PROBLEM) when they are damaged. Any input gives a result.
std::optional<Player> PlayerFromBytes(std::string_view bytes, std::string* problem = nullptr);

}  // namespace quorvel
