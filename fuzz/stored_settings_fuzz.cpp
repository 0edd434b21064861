// Fuzz target: the stored settings (settings.json in the data folder, where the coin total
// lives) loaded, read and written back as collecting coins does.
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch_folder.h"
#include "platform/services/stored_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch;
  scratch.Write("settings.json", {data, size});
  gs::StoredSettings::Reload();
  int gold = gs::StoredSettings::GetInt("Gold");
  gs::StoredSettings::SetInt("Gold", gold == 1000 ? 1001 : 1000);
  gs::StoredSettings::Reload();
  scratch.Clear();
  return 0;
}
