// Fuzz target: the scene catalogue asset (SceneData.json in the resource folder) read through its
// cached Instance(), as the level-to-scene mapping and the loaders reach it.
#include <cstddef>
#include <cstdint>

#include "framework/scenes/scene_data_container.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch;
  scratch.Write("SceneData.json", {data, size});
  quorvel::SceneDataContainer::SetInstance(nullptr);
  quorvel::SceneDataContainer::Instance();
  quorvel::SceneDataContainer::SetInstance(nullptr);
  scratch.Clear();
  return 0;
}
