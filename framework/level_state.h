// The states a level moves through and the result it ends with.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

enum class LevelState : std::int32_t { None = 0, Loaded = 1, Started = 2, Ended = 3 };
enum class GameResult : std::int32_t { None = 0, Lose = 1, Win = 2 };

// "None", "Loaded", "Started", "Ended".
std::string_view LevelStateName(LevelState state);
// "None", "Lose", "Win".
std::string_view GameResultName(GameResult result);

}  // namespace quorvel
