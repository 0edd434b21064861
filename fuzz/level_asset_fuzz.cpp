// Fuzz target: a level asset read and resolved the way a level scene does it (the show's level
// list naming one asset, its look names parsed, its template, texture and material names looked
// up), and the same bytes through the content check a broken asset is refused by. The templates
// the shipped levels name are registered as stand-ins. Any bytes must give a level or a
// gs::ResourceError, and a list of problems from the check; any other exception is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/content_check.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/scene_look.h"
#include "fuzz/scratch_folder.h"
#include "game/show/asset_registry.h"
#include "platform/core/engine.h"
#include "platform/services/resources.h"

namespace {

// The table and paint-line names of the shipped level assets.
std::set<std::string> ShippedTemplateNames() {
  std::set<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(GS_SOURCE_RESOURCES) + "/levels")) {
    std::ifstream in(entry.path());
    auto level = nlohmann::json::parse(in, nullptr, false);
    if (!level.is_object()) continue;
    if (auto t = level.find("table"); t != level.end() && t->is_string()) names.insert(*t);
    if (auto stages = level.find("stages"); stages != level.end() && stages->is_array())
      for (const auto& stage : *stages)
        if (auto line = stage.find("paintLine"); line != stage.end() && line->is_string())
          names.insert(*line);
  }
  return names;
}

struct Show {
  fuzz::ScratchFolder scratch;
  gs::Engine engine;
  glam::AssetRegistry& assets = glam::AssetRegistry::Of(engine);
  content::SceneLook look = content::LookOf("Level1");
  Show() {
    for (const auto& name : ShippedTemplateNames())
      assets.AddTemplate(name, engine.CreateTemplate(name));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Show show;
  show.scratch.Write("levels/LevelList.json", R"({"levels": ["levels/Fuzz"]})");
  show.scratch.Write("levels/Fuzz.json", {data, size});
  try {
    // -1: no level of the list is the played one, so every look gets a stand-in texture.
    content::LoadShowLevels(show.engine, show.assets, show.look, -1);
  } catch (const gs::ResourceError&) {
  }
  content::CheckLevelAssetBytes({reinterpret_cast<const char*>(data), size}, "levels/Fuzz.json");
  show.scratch.Clear();
  return 0;
}
