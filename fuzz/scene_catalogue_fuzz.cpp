// Fuzz target: the scene catalogue asset (SceneData.json in the resource folder) read through its
// cached Instance(), as the level-to-scene mapping and the loaders reach it, and the same bytes
// through the content check a catalogue that can never work is refused by.
#include <cstddef>
#include <cstdint>

#include "content/content_check.h"
#include "framework/scenes/scene_data_container.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch;
  scratch.Write("SceneData.json", {data, size});
  quorvel::SceneDataContainer::SetInstance(nullptr);
  quorvel::SceneDataContainer::Instance();
  quorvel::SceneDataContainer::SetInstance(nullptr);
  content::CheckSceneCatalogueBytes({reinterpret_cast<const char*>(data), size}, "SceneData.json");
  scratch.Clear();
  return 0;
}
