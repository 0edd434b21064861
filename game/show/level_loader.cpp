// Reading level assets strictly: every problem is reported at load with file, field and value.
#include "game/show/level_loader.h"

#include <string>

#include "platform/services/resources.h"

namespace glam {
namespace {

using Json = nlohmann::json;

std::string KindOf(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

std::string Shown(const Json& v) {
  std::string s = v.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none registered" : out;
}

// Reads the members of one JSON object, reporting every problem with its path.
class Reader {
 public:
  Reader(const Json& json, std::string_view file, std::string path)
      : _json(json), _file(file), _path(std::move(path)) {
    if (!json.is_object()) Fail(_path.empty() ? "(top level)" : _path, "should be an object", json);
  }

  std::string Path(std::string_view field) const {
    return _path.empty() ? std::string(field) : _path + "." + std::string(field);
  }

  [[noreturn]] void Fail(const std::string& path, const std::string& what,
                         const Json& value) const {
    throw gs::ResourceError(std::string(_file) + ": " + path + " " + what +
                            " (value: " + Shown(value) + ")");
  }
  [[noreturn]] void Missing(std::string_view field) const {
    throw gs::ResourceError(std::string(_file) + ": " + Path(field) + " is missing");
  }

  const Json* Find(std::string_view field) const {
    auto it = _json.find(std::string(field));
    return it == _json.end() ? nullptr : &*it;
  }
  const Json& Require(std::string_view field) const {
    const Json* v = Find(field);
    if (!v) Missing(field);
    return *v;
  }

  // Fails on a member whose name is not in ALLOWED (catches misspelt field names).
  void OnlyFields(std::initializer_list<std::string_view> allowed) const {
    for (auto it = _json.begin(); it != _json.end(); ++it) {
      bool known = false;
      for (auto a : allowed) known = known || a == it.key();
      if (!known) Fail(Path(it.key()), "is not a field of this record", it.value());
    }
  }

  std::string String(std::string_view field, const Json& v) const {
    if (!v.is_string()) Fail(Path(field), "should be a string, not " + KindOf(v), v);
    return v.get<std::string>();
  }

  template <class E>
  E Enum(const std::string& path, const Json& v) const {
    if (!v.is_string())
      Fail(path, "should be a " + std::string(EnumName<E>()) + " member name, not " + KindOf(v), v);
    auto name = v.get<std::string>();
    auto parsed = TryParse<E>(name);
    if (!parsed) {
      std::string members;
      for (auto m : MemberNames<E>()) members += (members.empty() ? "" : ", ") + std::string(m);
      Fail(path,
           "'" + name + "' is not a " + std::string(EnumName<E>()) + " member (" + members + ")",
           v);
    }
    return *parsed;
  }
  template <class E>
  E Enum(std::string_view field) const {
    return Enum<E>(Path(field), Require(field));
  }

  gs::Object* Template(std::string_view field, const Json& v, const AssetRegistry& assets) const {
    auto name = String(field, v);
    gs::Object* t = assets.FindTemplate(name);
    if (!t)
      Fail(Path(field),
           "names no registered template (known: " + Joined(assets.TemplateNames()) + ")", v);
    return t;
  }
  // A texture name; null is allowed when NULLABLE.
  gs::TexturePtr Texture(std::string_view field, const Json& v, const AssetRegistry& assets,
                         bool nullable) const {
    if (v.is_null() && nullable) return nullptr;
    if (!v.is_string())
      Fail(Path(field),
           std::string("should be a texture name") + (nullable ? " or null" : "") + ", not " +
               KindOf(v),
           v);
    auto t = assets.FindTexture(v.get<std::string>());
    if (!t)
      Fail(Path(field),
           "names no registered texture (known: " + Joined(assets.TextureNames()) + ")", v);
    return t;
  }
  gs::MaterialPtr Material(std::string_view field, const Json& v, const AssetRegistry& assets,
                           bool nullable) const {
    if (v.is_null() && nullable) return nullptr;
    if (!v.is_string())
      Fail(Path(field),
           std::string("should be a material name") + (nullable ? " or null" : "") + ", not " +
               KindOf(v),
           v);
    auto m = assets.FindMaterial(v.get<std::string>());
    if (!m)
      Fail(Path(field),
           "names no registered material (known: " + Joined(assets.MaterialNames()) + ")", v);
    return m;
  }

  const Json& Array(std::string_view field) const {
    const Json& v = Require(field);
    if (!v.is_array()) Fail(Path(field), "should be an array, not " + KindOf(v), v);
    return v;
  }

  std::string_view file() const { return _file; }

 private:
  const Json& _json;
  std::string_view _file;
  std::string _path;
};

StageDetails ReadStage(const Json& json, std::string_view file, const std::string& path,
                       const AssetRegistry& assets) {
  Reader r(json, file, path);
  r.OnlyFields({"stageType", "sprayColor", "lens", "eyeMaterial", "facePaintTexture",
                "bodyPaintTexture", "hairPaintTexture", "brushType", "paintLine", "paintColors"});
  StageDetails s;
  s.stageType = r.Enum<StageTypeEnum>("stageType");
  s.brushType = r.Enum<BrushType>("brushType");
  s.paintLine = r.Template("paintLine", r.Require("paintLine"), assets);

  const bool face = s.stageType == StageTypeEnum::PaintFace;
  const bool body = s.stageType == StageTypeEnum::PaintBody;
  const bool hair = s.stageType == StageTypeEnum::DyeHair;
  const bool lens = s.stageType == StageTypeEnum::PutLens;

  // A field the stage type reads must be there; any other one is optional.
  auto field = [&](std::string_view name, bool required) -> const Json* {
    const Json* v = r.Find(name);
    if (!v && required) r.Missing(name);
    return v;
  };

  if (const Json* v = field("sprayColor", hair))
    s.sprayColor = r.Enum<SprayColorEnum>(r.Path("sprayColor"), *v);
  if (const Json* v = field("lens", lens)) s.lens = r.Enum<LensEnum>(r.Path("lens"), *v);
  if (const Json* v = field("eyeMaterial", lens))
    s.eyeMaterial = r.Material("eyeMaterial", *v, assets, !lens);
  if (const Json* v = field("facePaintTexture", face))
    s.facePaintTexture = r.Texture("facePaintTexture", *v, assets, !face);
  if (const Json* v = field("bodyPaintTexture", body))
    s.bodyPaintTexture = r.Texture("bodyPaintTexture", *v, assets, !body);
  if (const Json* v = field("hairPaintTexture", hair))
    s.hairPaintTexture = r.Texture("hairPaintTexture", *v, assets, !hair);
  if (const Json* v = field("paintColors", face || body)) {
    if (!v->is_array())
      r.Fail(r.Path("paintColors"),
             "should be an array of PaintColorEnum member names, not " + KindOf(*v), *v);
    for (std::size_t i = 0; i < v->size(); ++i)
      s.paintColors.push_back(
          r.Enum<PaintColorEnum>(r.Path("paintColors") + "[" + std::to_string(i) + "]", (*v)[i]));
    if ((face || body) && (s.paintColors.empty() || s.paintColors.size() > 3))
      r.Fail(r.Path("paintColors"), "should hold 1 to 3 colours for a painting stage", *v);
  }
  return s;
}

}  // namespace

LevelDetail ParseLevelDetail(const nlohmann::json& json, std::string_view file,
                             const AssetRegistry& assets) {
  Reader r(json, file, "");
  r.OnlyFields({"startComment", "table", "hairDefaultTexture", "canvasStartNumbers", "stages"});
  LevelDetail level;
  level.startComment = r.String("startComment", r.Require("startComment"));
  level.table = r.Template("table", r.Require("table"), assets);
  level.hairDefaultTexture =
      r.Texture("hairDefaultTexture", r.Require("hairDefaultTexture"), assets, true);

  const Json& numbers = r.Array("canvasStartNumbers");
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Json& n = numbers[i];
    std::string path = "canvasStartNumbers[" + std::to_string(i) + "]";
    if (!n.is_number_integer()) r.Fail(path, "should be an integer, not " + KindOf(n), n);
    auto value = n.get<long long>();
    if (value < 0 || value > 1000) r.Fail(path, "should lie in 0 to 1000", n);
    level.canvasStartNumbers.push_back(static_cast<std::int32_t>(value));
  }
  if (numbers.size() != 3)
    r.Fail("canvasStartNumbers", "should hold exactly three numbers (viewers, donations, comments)",
           numbers);

  const Json& stages = r.Array("stages");
  for (std::size_t i = 0; i < stages.size(); ++i)
    level.stages.push_back(ReadStage(stages[i], file, "stages[" + std::to_string(i) + "]", assets));
  return level;
}

LevelDetail LoadLevelDetail(std::string_view name, const AssetRegistry& assets) {
  nlohmann::json json = gs::Resources::LoadJson(name);
  return ParseLevelDetail(json, std::string(name) + ".json", assets);
}

std::vector<LevelDetail> LoadLevelDetails(const std::vector<std::string_view>& names,
                                          const AssetRegistry& assets) {
  std::vector<LevelDetail> levels;
  levels.reserve(names.size());
  for (auto n : names) levels.push_back(LoadLevelDetail(n, assets));
  return levels;
}

}  // namespace glam
