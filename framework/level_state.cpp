// Names of the level states and results, as logs and the trace show them.
#include "framework/level_state.h"

namespace quorvel {

std::string_view LevelStateName(LevelState state) {
  switch (state) {
    case LevelState::None:
      return "None";
    case LevelState::Loaded:
      return "Loaded";
    case LevelState::Started:
      return "Started";
    case LevelState::Ended:
      return "Ended";
  }
  return "Unknown";
}

std::string_view GameResultName(GameResult result) {
  switch (result) {
    case GameResult::None:
      return "None";
    case GameResult::Lose:
      return "Lose";
    case GameResult::Win:
      return "Win";
  }
  return "Unknown";
}

}  // namespace quorvel
