// Reading the show's level designs and making the looks they name.
#include "content/scenes/level_assets.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "content/art/paint_colors.h"
#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/show_vocabulary.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/level_loader.h"
#include "platform/render/material.h"
#include "platform/services/files.h"
#include "platform/services/resources.h"

namespace content {
namespace {

constexpr const char* kLookFields[] = {"facePaintTexture", "bodyPaintTexture", "hairPaintTexture"};

struct LookRef {
  std::string field;
  std::string name;
};

// The look names an asset uses, with the field each sits in.
std::vector<LookRef> LooksOf(const nlohmann::json& json) {
  std::vector<LookRef> out;
  if (!json.is_object()) return out;
  if (auto it = json.find("hairDefaultTexture"); it != json.end() && it->is_string())
    out.push_back({"hairDefaultTexture", it->get<std::string>()});
  if (auto stages = json.find("stages"); stages != json.end() && stages->is_array())
    for (std::size_t i = 0; i < stages->size(); ++i) {
      const auto& s = (*stages)[i];
      if (!s.is_object()) continue;
      for (const char* f : kLookFields)
        if (auto it = s.find(f); it != s.end() && it->is_string())
          out.push_back({"stages[" + std::to_string(i) + "]." + f, it->get<std::string>()});
    }
  return out;
}

// Only the level at index 2 of the list starts with its own default hair (the game engine's
// rule); anywhere else a look named only as the default is never shown.
constexpr int kShowsDefaultHair = 2;

// The looks of REFS (the asset at INDEX) that the level never shows.
std::set<std::string> UnshownLooks(const std::vector<LookRef>& refs, int index) {
  std::set<std::string> out;
  if (index == kShowsDefaultHair) return out;
  for (const LookRef& ref : refs)
    if (ref.field == "hairDefaultTexture") out.insert(ref.name);
  for (const LookRef& ref : refs)
    if (ref.field != "hairDefaultTexture") out.erase(ref.name);
  return out;
}

constexpr std::pair<glam::LensEnum, const char*> kLensIrises[] = {
    {glam::LensEnum::Brown, "Brown"},   {glam::LensEnum::Blue, "Blue"},
    {glam::LensEnum::Grey, "Grey"},     {glam::LensEnum::Turquoise, "Teal"},
    {glam::LensEnum::Yellow, "Yellow"}, {glam::LensEnum::Purple, "Purple"},
    {glam::LensEnum::Scary, "Red"}};

gs::TexturePtr EyeOf(glam::LensEnum lens, const char* colorName) {
  glm::vec4 color = colorName == std::string_view("Grey") ? glm::vec4(0.55f, 0.6f, 0.66f, 1.0f)
                                                          : *NamedColor(colorName);
  return character::EyeTexture(color, lens == glam::LensEnum::Scary ? 1 : 0);
}

std::string EyeMaterialName(glam::LensEnum lens) {
  return "Eye" + std::string(glam::NameOf(lens));
}

bool Names(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The eye materials, made once a run. A lens's eye is drawn the first time a played level puts
// that lens on (a level scene shows no other level's lens stages): until then its material
// shows a stand-in, and the eye takes no room.
void RegisterEyeMaterials(glam::AssetRegistry& assets, const std::vector<std::string>& shown) {
  for (const auto& [lens, colorName] : kLensIrises) {
    static std::map<int, gs::MaterialPtr> made;
    auto& m = made[static_cast<int>(lens)];
    const std::string name = EyeMaterialName(lens);
    const bool drawn = Names(shown, name);
    if (!m) {
      m = gs::MakeMaterial(name, glm::vec4(1.0f),
                           drawn ? EyeOf(lens, colorName) : character::StandInTexture());
      m->rimLight = 0.1f;
    } else if (drawn) {
      m->mainTexture = EyeOf(lens, colorName);
    }
    assets.AddMaterial(name, m);
  }
}

}  // namespace

namespace {

// The asset at INDEX of the level list, or nothing past its ends.
std::optional<nlohmann::json> AssetAt(int index) {
  auto names = LevelAssetNames();
  if (index < 0 || index >= static_cast<int>(names.size())) return std::nullopt;
  return gs::Resources::LoadJson(names[static_cast<std::size_t>(index)]);
}

// The eye materials the lens stages of level asset JSON put on.
std::vector<std::string> EyeMaterialNamesIn(const nlohmann::json& json) {
  std::vector<std::string> out;
  auto stages = json.is_object() ? json.find("stages") : json.end();
  if (stages == json.end() || !stages->is_array()) return out;
  for (const auto& s : *stages)
    if (auto it = s.is_object() ? s.find("eyeMaterial") : s.end();
        it != s.end() && it->is_string() && !Names(out, it->get<std::string>()))
      out.push_back(it->get<std::string>());
  return out;
}

}  // namespace

std::vector<std::string> EyeMaterialNamesOf(int index) {
  const auto asset = AssetAt(index);
  return asset ? EyeMaterialNamesIn(*asset) : std::vector<std::string>{};
}

bool MakeLensEye(std::size_t index, const std::vector<std::string>& shown, bool* drew) {
  if (index >= std::size(kLensIrises)) return false;
  const auto& [lens, colorName] = kLensIrises[index];
  const bool shownHere = Names(shown, EyeMaterialName(lens));
  if (shownHere) EyeOf(lens, colorName);
  if (drew) *drew = shownHere;
  return true;
}

std::vector<std::string> LevelAssetNames() {
  nlohmann::json list = gs::Resources::LoadJson(kLevelList);
  std::string file = gs::Resources::PathOf(kLevelList);
  auto it = list.find("levels");
  if (!list.is_object() || it == list.end() || !it->is_array() || it->empty())
    throw gs::ResourceError(file + ": levels should be a non-empty array of level asset names");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string())
      throw gs::ResourceError(file + ": levels[" + std::to_string(i) +
                              "] should be a string (value: " + (*it)[i].dump() + ")");
    names.push_back((*it)[i].get<std::string>());
  }
  return names;
}

int PlayedIndex(int levelNo, int count) {
  if (count <= 0) return 0;
  int i = (levelNo - 1) % count;
  return i < 0 ? 0 : i;
}

std::vector<std::string> LookNamesOf(int index) {
  std::vector<std::string> out;
  const auto asset = AssetAt(index);
  if (!asset) return out;
  for (const LookRef& ref : LooksOf(*asset))
    if (!Names(out, ref.name)) out.push_back(ref.name);
  return out;
}

std::vector<std::string> UnshownLookNamesOf(int index) {
  const auto asset = AssetAt(index);
  if (!asset) return {};
  auto unshown = UnshownLooks(LooksOf(*asset), index);
  return {unshown.begin(), unshown.end()};
}

namespace {

// What the last check of the level designs found, with what it read: the level list's path, then
// each level's name and text (nothing for one that could not be read). Each level scene checks
// them all as it is built; they are checked again only once one of them has changed.
struct LastLevelCheck {
  std::vector<std::optional<std::string>> texts;
  std::vector<quorvel::ContentProblem> problems;
};

std::optional<LastLevelCheck>& LastCheck() {
  static std::optional<LastLevelCheck> last;
  return last;
}

}  // namespace

std::vector<quorvel::ContentProblem> CheckAllLevelContent() {
  std::vector<quorvel::ContentProblem> problems;
  std::vector<std::string> names;
  try {
    names = LevelAssetNames();
  } catch (const gs::ResourceError& e) {
    return {
        {std::string(kLevelList) + ".json", "", "", std::string("cannot be used: ") + e.what()}};
  }
  std::vector<std::optional<std::string>> texts{gs::Resources::PathOf(kLevelList)};
  for (const std::string& name : names) {
    texts.push_back(name);
    texts.push_back(gs::Files::ReadText(gs::Resources::PathOf(name)));
  }
  std::optional<LastLevelCheck>& last = LastCheck();
  if (last && last->texts == texts) return last->problems;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string file = names[i] + ".json";
    nlohmann::json json;
    try {
      json = gs::Resources::LoadJson(names[i]);
    } catch (const gs::ResourceError& e) {
      problems.push_back({std::string(kLevelList) + ".json", "levels[" + std::to_string(i) + "]",
                          "\"" + names[i] + "\"", std::string("cannot be read: ") + e.what()});
      continue;
    }
    auto found = glam::CheckLevelAsset(json, file, ShowVocabulary());
    problems.insert(problems.end(), found.begin(), found.end());
  }
  last = LastLevelCheck{std::move(texts), problems};
  return problems;
}

std::vector<glam::LevelDetail> LoadShowLevels(gs::Engine& engine, glam::AssetRegistry& assets,
                                              const SceneLook& look, int playedIndex) {
  (void)engine;
  quorvel::ThrowIfAny(CheckAllLevelContent());
  auto names = LevelAssetNames();
  std::set<std::string> made;
  std::vector<std::string> eyes;  // the played level's eye materials
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool played = static_cast<int>(i) == playedIndex;
    const nlohmann::json asset = gs::Resources::LoadJson(names[i]);
    if (played) eyes = EyeMaterialNamesIn(asset);
    const auto refs = LooksOf(asset);
    const auto unshown = played ? UnshownLooks(refs, playedIndex) : std::set<std::string>{};
    for (const LookRef& ref : refs) {
      if (played) {
        // The played level's face and body looks are big: the level holds them by name and each
        // stage makes its own as it starts. Its hair looks are made, but for a default hair it
        // never shows.
        auto parsed = character::ParseLook(ref.name);
        bool hair =
            parsed && parsed->kind == character::ParsedLook::Kind::Hair && !unshown.count(ref.name);
        assets.AddTexture(ref.name, hair ? character::LookTexture(ref.name, look.top)
                                         : character::NamedStandIn(ref.name));
        made.insert(ref.name);
      } else if (!made.count(ref.name)) {
        assets.AddTexture(ref.name, character::StandInTexture());
      }
    }
  }
  RegisterEyeMaterials(assets, eyes);
  std::vector<std::string_view> views(names.begin(), names.end());
  return glam::LoadLevelDetails(views, assets, ShowVocabulary());
}

}  // namespace content
