// Fuzz target: the player record as the game reads it at start (Player.json in the data folder
// through DataHelper::TryLoad). Any bytes must give a record or a refused, set-aside file.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/data_helper.h"
#include "framework/player.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch;
  std::string path = scratch.Write("Player.json", {data, size});
  std::optional<quorvel::Player> player;
  quorvel::DataHelper::TryLoad(player, path);
  scratch.Clear();
  return 0;
}
