// Fuzz target: the framework settings asset (QuorvelSettings.json in the resource folder) read
// through its cached Instance(), and a new player record made from its default settings.
#include <cstddef>
#include <cstdint>

#include "framework/player.h"
#include "framework/quorvel_settings.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch;
  scratch.Write("QuorvelSettings.json", {data, size});
  quorvel::QuorvelSettings::SetInstance(nullptr);
  quorvel::QuorvelSettings::Instance();
  quorvel::Player player;
  quorvel::QuorvelSettings::SetInstance(nullptr);
  scratch.Clear();
  return 0;
}
