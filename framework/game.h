// Game: the framework's static entry point. For the whole run it owns the player record, the one
// LevelData that tracks the level being played, and the path of Player.json (the data folder
// joined with "Player.json", fixed when Game is first used).
//
// Game code never sets a level state itself: the scene loading reports an activated level scene,
// the game calls Start when the player begins and End(Win or Lose) when the level is over.
// End raises StateChanged(Ended) first, so every listener still sees the old stored level; a win
// then raises the stored level by one, which saves Player.json.
#pragma once

#include <string>

#include "framework/level_data.h"
#include "framework/level_data_source.h"
#include "framework/owned_event.h"
#include "framework/player.h"

namespace quorvel {

class Game {
 public:
  Game() = delete;

  // Start-up phase 1: loads Player.json or makes a new record, applies its frame rate.
  static void Init();
  static void Start();
  static void UpdateProgress(int progress);
  static void End(GameResult gameResult);
  // Saves the record; a failure is already in the log and is otherwise ignored.
  static void SaveData();
  // Replaces the record by a new one, saves it and raises DataReset (no frame rate change).
  static void ResetData();

  // The current record. Read before Init, it is a new record (and a warning says so).
  static quorvel::Player& Player();
  static quorvel::LevelData& LevelData();
  // Where the player record is kept: the data folder joined with "Player.json".
  static const std::string& FilePath();
  // Raised at the end of ResetData. Framework-internal.
  static OwnedEvent<Game>& DataReset();

  // Forgets the whole run state (tests start from a clean slate).
  static void ResetRunState();

 private:
  static quorvel::Player LoadData();
  static void ApplySettings(const Settings& settings);
};

}  // namespace quorvel
