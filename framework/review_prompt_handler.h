// ReviewPromptHandler: records once in the player record that the player has reached the level
// from which a store review should be asked for (Settings::reviewPromptLevel). It only sets and
// saves GameData's reviewPromptRequested; showing a prompt is the store integration's business.
#pragma once

#include "framework/level_data.h"

namespace quorvel {

class ReviewPromptHandler {
 public:
  ReviewPromptHandler() = delete;

  // Start-up phase 2 (the player record is loaded by then). Does nothing when the flag is
  // already set; otherwise listens to level loads.
  static void Init();

  // Forgets the subscription (tests start from a clean slate).
  static void ResetRunState();

 private:
  static void OnLevelStateChange(LevelState levelState, const LevelData& levelData);
  static inline int ReviewRequestLevel = 0;
};

}  // namespace quorvel
