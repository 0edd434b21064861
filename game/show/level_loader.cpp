// Reading level assets: each is checked whole first, then read into LevelDetail with its names
// resolved through the asset registry.
#include "game/show/level_loader.h"

#include <string>

#include "platform/services/resources.h"

namespace glam {
namespace {

using Json = nlohmann::json;
using quorvel::ContentProblem;

// Reads a checked asset: every field has its type, so only the registry can still say no.
class Reader {
 public:
  Reader(std::string_view file, const AssetRegistry& assets) : _file(file), _assets(assets) {}

  // A name that is not registered records a problem and returns null, so reading goes on and can
  // find more. ParseLevelDetail throws before such a null can reach its caller.
  gs::Object* Template(const Json& v, const std::string& path) {
    gs::Object* t = _assets.FindTemplate(v.get<std::string>());
    if (!t) Unregistered(path, "template", v);
    return t;
  }
  gs::TexturePtr Texture(const Json* v, const std::string& path) {
    // Absent and null both mean no texture and are not problems here; the check has already
    // refused them where the stage type needs one.
    if (!v || v->is_null()) return nullptr;
    auto t = _assets.FindTexture(v->get<std::string>());
    if (!t) Unregistered(path, "texture", *v);
    return t;
  }
  gs::MaterialPtr Material(const Json* v, const std::string& path) {
    if (!v || v->is_null()) return nullptr;
    auto m = _assets.FindMaterial(v->get<std::string>());
    if (!m) Unregistered(path, "material", *v);
    return m;
  }

  // Moves the list out; call it once, after the last lookup.
  std::vector<ContentProblem> Take() { return std::move(_problems); }

 private:
  void Unregistered(const std::string& path, const char* what, const Json& v) {
    // The name passed the vocabulary, so the message says that the registry does not hold it, not
    // that it is misspelt.
    _problems.push_back({_file, path, quorvel::ShownValue(v),
                         std::string("names no registered ") + what + " (nothing made it yet)"});
  }
  std::string _file;
  // Held by reference; the registry must outlive the reader.
  const AssetRegistry& _assets;
  std::vector<ContentProblem> _problems;
};

// Gives nullptr for an absent field, but a pointer to the value when the field is JSON null.
const Json* Find(const Json& json, const char* field) {
  auto it = json.find(field);
  return it == json.end() ? nullptr : &*it;
}

template <class E>
E EnumOf(const Json& v) {
  // Dereferences without a test. This relies on CheckLevelAsset having parsed the same string as
  // the same enumeration; on an unchecked asset, a bad name would be undefined behaviour.
  return *TryParse<E>(v.get<std::string>());
}

StageDetails ReadStage(const Json& json, const std::string& path, Reader& r) {
  StageDetails s;
  // The const operator[] needs the key to be there. The check requires these three fields on each
  // stage; the others go through Find because they may be left out.
  s.stageType = EnumOf<StageTypeEnum>(json["stageType"]);
  s.brushType = EnumOf<BrushType>(json["brushType"]);
  s.paintLine = r.Template(json["paintLine"], path + ".paintLine");
  // When the field is absent, the default from StageDetails stays: Blue for the spray, Brown for
  // the lens.
  if (const Json* v = Find(json, "sprayColor")) s.sprayColor = EnumOf<SprayColorEnum>(*v);
  if (const Json* v = Find(json, "lens")) s.lens = EnumOf<LensEnum>(*v);
  s.eyeMaterial = r.Material(Find(json, "eyeMaterial"), path + ".eyeMaterial");
  s.facePaintTexture = r.Texture(Find(json, "facePaintTexture"), path + ".facePaintTexture");
  s.bodyPaintTexture = r.Texture(Find(json, "bodyPaintTexture"), path + ".bodyPaintTexture");
  s.hairPaintTexture = r.Texture(Find(json, "hairPaintTexture"), path + ".hairPaintTexture");
  if (const Json* v = Find(json, "paintColors"))
    for (const Json& c : *v) s.paintColors.push_back(EnumOf<PaintColorEnum>(c));
  return s;
}

}  // namespace

LevelDetail ParseLevelDetail(const nlohmann::json& json, std::string_view file,
                             const AssetRegistry& assets, const LevelVocabulary& vocabulary) {
  // Must come first: the code below reads fields without testing their presence or type, and this
  // throws if any problem was found.
  quorvel::ThrowIfAny(CheckLevelAsset(json, file, vocabulary));
  Reader r(file, assets);
  LevelDetail level;
  level.startComment = json["startComment"].get<std::string>();
  level.table = r.Template(json["table"], "table");
  level.hairDefaultTexture = r.Texture(&json["hairDefaultTexture"], "hairDefaultTexture");
  // The cast to 32 bits cannot lose anything, as the check has limited each number to 0 to 1000.
  for (const Json& n : json["canvasStartNumbers"])
    level.canvasStartNumbers.push_back(static_cast<std::int32_t>(n.get<long long>()));
  const Json& stages = json["stages"];
  for (std::size_t i = 0; i < stages.size(); ++i)
    level.stages.push_back(ReadStage(stages[i], "stages[" + std::to_string(i) + "]", r));
  // Thrown only after all stages are read, so one error lists every unregistered name in the
  // asset.
  quorvel::ThrowIfAny(r.Take());
  return level;
}

LevelDetail LoadLevelDetail(std::string_view name, const AssetRegistry& assets,
                            const LevelVocabulary& vocabulary) {
  nlohmann::json json = gs::Resources::LoadJson(name);
  // The extension is added for messages: "levels/Level1" is reported as "levels/Level1.json".
  return ParseLevelDetail(json, std::string(name) + ".json", assets, vocabulary);
}

std::vector<LevelDetail> LoadLevelDetails(const std::vector<std::string_view>& names,
                                          const AssetRegistry& assets,
                                          const LevelVocabulary& vocabulary) {
  std::vector<LevelDetail> levels;
  std::vector<ContentProblem> problems;
  levels.reserve(names.size());
  for (auto n : names) {
    try {
      levels.push_back(LoadLevelDetail(n, assets, vocabulary));
    } catch (const quorvel::ContentError& e) {
      // Gathers this asset's problems and goes on to the next name. Only ContentError is caught;
      // any other exception leaves the loop at once.
      problems.insert(problems.end(), e.problems().begin(), e.problems().end());
    }
  }
  // Throws before the list is returned, so a returned list has one level for each name, at the
  // same index.
  quorvel::ThrowIfAny(std::move(problems));
  return levels;
}

}  // namespace glam
