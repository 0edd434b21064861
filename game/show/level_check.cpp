// The level asset check: the shape of every field, then what the stages need to be played.
#include "game/show/level_check.h"

#include <algorithm>
#include <array>

#include "platform/services/json_input.h"

namespace glam {
namespace {

using Json = nlohmann::json;

// More stages than this are reported once, yet Level still checks each one, so an asset with seven
// stages also lists the faults in stages[5] and stages[6].
constexpr std::size_t kMaxStages = 5;
// The message in StartNumbers spells this count out as "three", so change both together.
constexpr std::size_t kStartNumbers = 3;
// Inclusive upper bound: 1000 passes and 1001 is a problem. The reader narrows these values to 32
// bits and relies on this limit.
constexpr long long kStartNumberMax = 1000;

// Top-level names that OnlyFields accepts. Level also requires each of them, so a new field needs
// an entry here as well as its own check there.
constexpr std::array<std::string_view, 5> kLevelFields{
    "startComment", "table", "hairDefaultTexture", "canvasStartNumbers", "stages"};
// One list serves all stage types. A PutLens stage that carries paintColors is therefore not an
// unknown field; its contents are checked like those of any other stage.
constexpr std::array<std::string_view, 10> kStageFields{
    "stageType",        "sprayColor",       "lens",      "eyeMaterial", "facePaintTexture",
    "bodyPaintTexture", "hairPaintTexture", "brushType", "paintLine",   "paintColors"};

// Signed and unsigned integers read the same because the parser stores 5 as unsigned and -5 as
// signed. A literal 5.0 is stored as a float and is called "a number", which is why it fails an
// integer check.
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

template <class Names>
std::string Listed(const Names& names) {
  std::string out;
  // The separator is chosen by whether anything has been written yet, so "Red" and "Blue" give
  // "Red, Blue" with nothing at either end.
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out.empty() ? "none" : out;
}

// The names of a set, or the keys of a map.
template <class Names>
std::vector<std::string> NamesOf(const Names& names) {
  std::vector<std::string> out;
  for (const auto& entry : names) {
    // A map entry has a first member and a plain string has not. The test must be if constexpr,
    // since the branch not taken would not compile for the other kind of container.
    if constexpr (requires { entry.first; })
      out.push_back(entry.first);
    else
      out.push_back(entry);
  }
  return out;
}

// Builds the array part of a problem's path: "stages" with index 2 gives "stages[2]", counted from
// zero as in the JSON.
std::string Indexed(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// The surface whose look a texture field holds.
StageSurface SurfaceOfField(std::string_view field) {
  if (field == "facePaintTexture") return StageSurface::Face;
  if (field == "bodyPaintTexture") return StageSurface::Body;
  return StageSurface::Hair;  // hairPaintTexture, hairDefaultTexture
}

// The texture field a stage type paints with ("" for the lens stage).
std::string_view TextureFieldOf(StageTypeEnum type) {
  // Stage uses the result twice: to decide which texture field is required and may not be null,
  // and later to fetch the look it has to compare.
  switch (type) {
    case StageTypeEnum::PaintFace:
      return "facePaintTexture";
    case StageTypeEnum::PaintBody:
      return "bodyPaintTexture";
    case StageTypeEnum::DyeHair:
      return "hairPaintTexture";
    case StageTypeEnum::PutLens:
      break;
  }
  return "";
}

// Keeps the look's own layer order and the full text of each match. With layers Blush-Pink and
// Lips-Red, the design "Blush" gives just "Blush-Pink". An empty result means the look does not
// have the design.
std::vector<std::string> LayersOf(const LevelVocabulary::Look& look, std::string_view design) {
  std::vector<std::string> out;
  for (const auto& layer : look.layers)
    if (layer.design == design) out.push_back(layer.text);
  return out;
}

// What the stages before the current one have left on each surface.
struct Painted {
  // Quoted in the message when a later stage repeats this one, so the author of the asset can find
  // both.
  std::string stagePath;  // the stage that left it ("" for the bare surface)
  // Set by Paint for painting stages, and empty until one has been recorded on the surface. Dye
  // does not use it.
  std::optional<LevelVocabulary::Look> look;
  std::string hair;  // DyeHair: the look's name
};

// Collects problems instead of stopping at the first. Level walks the asset and calls Stage in
// playing order, and that order matters: _painted, _defaultHair and _lensStage carry what earlier
// parts left behind, and later stages are compared with it. One Checker serves one asset; a second
// would inherit that state.
class Checker {
 public:
  Checker(std::string_view file, const LevelVocabulary& vocabulary)
      : _file(file), _vocabulary(vocabulary) {}

  // Moves the list out, so call it once, after Level has finished.
  std::vector<ContentProblem> Take() { return std::move(_problems); }

  // VALUE is null when there is nothing to show, as for a missing field; the problem then carries
  // an empty value text.
  void Problem(std::string field, std::string what, const Json* value) {
    _problems.push_back(
        {_file, std::move(field), value ? quorvel::ShownValue(*value) : "", std::move(what)});
  }

  void Level(const Json& json) {
    if (!json.is_object()) {
      Problem("(top level)", "should be an object", &json);
      return;
    }
    // Unknown names are reported beside the missing ones, so a misspelt "tabel" yields two
    // problems: "tabel" is not a field, and "table" is missing.
    OnlyFields(json, "", kLevelFields);
    if (const Json* v = Require(json, "", "startComment"); v && !v->is_string())
      Problem("startComment", "should be a string, not " + KindOf(*v), v);
    if (const Json* v = Require(json, "", "table")) Known(*v, "table", "table", _vocabulary.tables);
    // Must come before the stages: Dye compares the first spray stage with _defaultHair. The name
    // is kept only if LookOf accepted it as a hair look, so a null or faulty default leaves
    // nothing to compare with.
    if (const Json* v = Require(json, "", "hairDefaultTexture")) {
      auto look = LookOf(*v, "hairDefaultTexture", true);
      if (look && v->is_string()) _defaultHair = v->get<std::string>();
    }
    StartNumbers(json);
    const Json* stages = Require(json, "", "stages");
    if (!stages) return;
    if (!stages->is_array()) {
      Problem("stages", "should be an array, not " + KindOf(*stages), stages);
      return;
    }
    if (stages->size() > kMaxStages)
      Problem("stages",
              "holds " + std::to_string(stages->size()) + " stages; a show has at most " +
                  std::to_string(kMaxStages) + " (the stage bar's layouts)",
              stages);
    for (std::size_t i = 0; i < stages->size(); ++i) Stage((*stages)[i], Indexed("stages", i));
  }

 private:
  // Joins with a dot except at the top level: "stages[0]" and "lens" give "stages[0].lens", while
  // an empty parent gives just "lens". LookOf depends on that dot.
  static std::string PathOf(const std::string& parent, std::string_view field) {
    return parent.empty() ? std::string(field) : parent + "." + std::string(field);
  }

  template <std::size_t N>
  void OnlyFields(const Json& json, const std::string& path,
                  const std::array<std::string_view, N>& allowed) {
    // The caller must have made sure JSON is an object, since key() throws on the iterator of
    // anything else.
    for (auto it = json.begin(); it != json.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        Problem(PathOf(path, it.key()), "is not a field of this record", &it.value());
  }

  // Returns a pointer into the document, valid as long as the document is. A field that is present
  // but holds JSON null still gives a pointer; only an absent one gives nullptr.
  const Json* Find(const Json& json, std::string_view field) {
    auto it = json.find(field);
    return it == json.end() ? nullptr : &*it;
  }
  const Json* Require(const Json& json, const std::string& path, std::string_view field) {
    const Json* v = Find(json, field);
    if (!v) Problem(PathOf(path, field), "is missing", nullptr);
    return v;
  }

  // A name out of KNOWN; false (and a problem) for anything else.
  template <class Set>
  bool Known(const Json& v, const std::string& path, std::string_view what, const Set& known) {
    if (!v.is_string()) {
      Problem(path, "should be a " + std::string(what) + " name, not " + KindOf(v), &v);
      return false;
    }
    // KNOWN may be a set or a map keyed by name. Callers that need the mapped value look the name
    // up again after a true result, when the entry is certain to exist.
    if (known.find(v.get<std::string>()) == known.end()) {
      Problem(path,
              "names no " + std::string(what) +
                  " the scenes make (known: " + Listed(NamesOf(known)) + ")",
              &v);
      return false;
    }
    return true;
  }

  // Some callers ignore the result and want only the problem it may record. Others, for stageType
  // and lens, keep it, and an empty result makes them skip the checks that depend on it.
  template <class E>
  std::optional<E> Enum(const Json& v, const std::string& path) {
    if (!v.is_string()) {
      Problem(path, "should be a " + std::string(EnumName<E>()) + " member name, not " + KindOf(v),
              &v);
      return std::nullopt;
    }
    const std::string name = v.get<std::string>();
    auto parsed = TryParse<E>(name);
    // A name of up to 40 characters is quoted whole in the message; a longer one goes through
    // ShownValue instead.
    if (!parsed)
      Problem(path,
              (name.size() > 40 ? quorvel::ShownValue(v) : "'" + name + "'") + " is not a " +
                  std::string(EnumName<E>()) + " member (" + Listed(MemberNames<E>()) + ")",
              &v);
    return parsed;
  }

  // The look a texture field names; null is allowed when NULLABLE (and gives nothing).
  std::optional<LevelVocabulary::Look> LookOf(const Json& v, const std::string& path,
                                              bool nullable) {
    if (v.is_null() && nullable) return std::nullopt;
    if (!v.is_string()) {
      Problem(path,
              std::string("should be a texture name") + (nullable ? " or null" : "") + ", not " +
                  KindOf(v),
              &v);
      return std::nullopt;
    }
    // The vocabulary's look function fills this with its reason. With no function set, each name
    // is refused without a reason.
    std::string why;
    std::optional<LevelVocabulary::Look> look;
    if (_vocabulary.look) look = _vocabulary.look(v.get<std::string>(), &why);
    if (!look) {
      Problem(path, "names no texture the scenes make" + (why.empty() ? "" : ": " + why), &v);
      return std::nullopt;
    }
    // Takes the last part of the path: "stages[1].bodyPaintTexture" gives "bodyPaintTexture". With
    // no dot, rfind returns npos, and adding 1 wraps to 0, so "hairDefaultTexture" is kept whole.
    const std::string field = path.substr(path.rfind('.') + 1);
    if (StageSurface wanted = SurfaceOfField(field); look->surface != wanted) {
      Problem(path,
              "is a " + std::string(NameOf(look->surface)) + " look; this field holds a " +
                  std::string(NameOf(wanted)) + " look",
              &v);
      return std::nullopt;
    }
    return look;
  }

  void StartNumbers(const Json& json) {
    const Json* numbers = Require(json, "", "canvasStartNumbers");
    if (!numbers) return;
    if (!numbers->is_array()) {
      Problem("canvasStartNumbers", "should be an array, not " + KindOf(*numbers), numbers);
      return;
    }
    for (std::size_t i = 0; i < numbers->size(); ++i) {
      const Json& n = (*numbers)[i];
      const std::string path = Indexed("canvasStartNumbers", i);
      // is_number_integer is true for unsigned values too. The range test then reads each value in
      // its stored type, because a huge unsigned one read as long long could turn negative.
      if (!n.is_number_integer())
        Problem(path, "should be an integer, not " + KindOf(n), &n);
      else if (n.is_number_unsigned()
                   ? n.get<unsigned long long>() > kStartNumberMax
                   : (n.get<long long>() < 0 || n.get<long long>() > kStartNumberMax))
        Problem(path, "should lie in 0 to " + std::to_string(kStartNumberMax), &n);
    }
    // Tested apart from the elements, so an array of four numbers with a bad one among them
    // reports both the count and that number.
    if (numbers->size() != kStartNumbers)
      Problem("canvasStartNumbers",
              "should hold exactly three numbers (viewers, donations, comments)", numbers);
  }

  void Stage(const Json& json, const std::string& path) {
    if (!json.is_object()) {
      Problem(path, "should be an object, not " + KindOf(json), &json);
      return;
    }
    OnlyFields(json, path, kStageFields);
    std::optional<StageTypeEnum> type;
    // If the type is missing or unknown, TYPE stays empty. The fields present are still checked on
    // their own, none is required on account of the type, and the comparisons between fields
    // further down are skipped.
    if (const Json* v = Require(json, path, "stageType"))
      type = Enum<StageTypeEnum>(*v, PathOf(path, "stageType"));
    if (const Json* v = Require(json, path, "brushType"))
      Enum<BrushType>(*v, PathOf(path, "brushType"));
    const LevelVocabulary::PaintLine* line = nullptr;
    const Json* lineValue = Require(json, path, "paintLine");
    if (lineValue &&
        Known(*lineValue, PathOf(path, "paintLine"), "paint line", _vocabulary.paintLines))
      line = &_vocabulary.paintLines.find(lineValue->get<std::string>())->second;

    // A field the stage type reads must be there; the others may be left out (or null for the
    // asset references) and are checked the same way when present.
    const bool face = type == StageTypeEnum::PaintFace, body = type == StageTypeEnum::PaintBody;
    const bool hair = type == StageTypeEnum::DyeHair, lens = type == StageTypeEnum::PutLens;
    auto field = [&](std::string_view name, bool required) {
      return required ? Require(json, path, name) : Find(json, name);
    };
    if (const Json* v = field("sprayColor", hair))
      Enum<SprayColorEnum>(*v, PathOf(path, "sprayColor"));
    std::optional<LensEnum> lensPicked;
    if (const Json* v = field("lens", lens)) lensPicked = Enum<LensEnum>(*v, PathOf(path, "lens"));
    // Comes after the lens field because it compares the material with the lens picked there.
    if (const Json* v = field("eyeMaterial", lens)) EyeMaterial(*v, path, lens, lensPicked);
    std::map<std::string_view, std::optional<LevelVocabulary::Look>> looks;
    // Only the texture field of the stage's own type is required and refuses null. On a PaintFace
    // stage, a null bodyPaintTexture passes but a null facePaintTexture is a problem.
    for (std::string_view name : {"facePaintTexture", "bodyPaintTexture", "hairPaintTexture"})
      if (const Json* v = field(name, type && TextureFieldOf(*type) == name))
        looks[name] = LookOf(*v, PathOf(path, name), !type || TextureFieldOf(*type) != name);
    if (const Json* v = field("paintColors", face || body)) PaintColors(*v, path, face || body);

    if (!type) return;
    if (lens) {
      // Keeps the first lens stage, so a third one is also reported against the first.
      if (!_lensStage.empty())
        Problem(PathOf(path, "stageType"),
                "is a second lens stage; the eyes keep the lenses " + _lensStage +
                    " put in, so none can go in again",
                Find(json, "stageType"));
      else
        _lensStage = path;
    }
    // Ends the stage before Paint or Dye can record it, so a later stage is compared with the last
    // look that was recorded, not with this one.
    if (line && line->surface != SurfaceOf(*type)) {
      Problem(PathOf(path, "paintLine"),
              "is a " + std::string(NameOf(line->surface)) + " paint line; a " +
                  std::string(NameOf(*type)) + " stage works on the " +
                  std::string(NameOf(SurfaceOf(*type))),
              lineValue);
      return;
    }
    const std::string_view textureField = TextureFieldOf(*type);
    // A lens stage stops here, having no texture field. So does a stage whose look was missing or
    // refused: indexing the map adds an empty entry for an absent name, which tests false.
    if (textureField.empty() || !looks[textureField]) return;
    const LevelVocabulary::Look& look = *looks[textureField];
    // The const operator[] needs the key to exist. It does, because a look is stored only for a
    // field that was found.
    const Json& lookValue = json[std::string(textureField)];
    // Dye does not need the paint line, so a spray stage with an unknown line still has its colour
    // compared. Paint needs the line's design and is skipped without one.
    if (hair)
      Dye(lookValue.get<std::string>(), path, lookValue);
    else if (line)
      Paint(look, *line, lineValue->get<std::string>(), path, textureField, lookValue);
  }

  void EyeMaterial(const Json& v, const std::string& path, bool lens,
                   std::optional<LensEnum> lensPicked) {
    const std::string fieldPath = PathOf(path, "eyeMaterial");
    if (v.is_null() && !lens) return;
    // The name is checked on any stage that gives one. Only a lens stage with a valid lens goes on
    // to the comparison.
    if (!Known(v, fieldPath, "eye material", _vocabulary.eyeMaterials) || !lens || !lensPicked)
      return;
    LensEnum shown = _vocabulary.eyeMaterials.find(v.get<std::string>())->second;
    if (shown != *lensPicked)
      Problem(fieldPath,
              "shows the " + std::string(NameOf(shown)) + " lens, not the stage's " +
                  std::string(NameOf(*lensPicked)),
              &v);
  }

  void PaintColors(const Json& v, const std::string& path, bool painting) {
    const std::string fieldPath = PathOf(path, "paintColors");
    if (!v.is_array()) {
      Problem(fieldPath, "should be an array of PaintColorEnum member names, not " + KindOf(v), &v);
      return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) Enum<PaintColorEnum>(v[i], Indexed(fieldPath, i));
    // Applies to painting stages alone; elsewhere an empty or longer list passes as long as its
    // members are valid. The count covers repeats, so Red, Red is two colours.
    if (painting && (v.empty() || v.size() > 3))
      Problem(fieldPath, "should hold 1 to 3 colours for a painting stage", &v);
  }

  // A painting stage's look must change its paint line's design from the look before it.
  void Paint(const LevelVocabulary::Look& look, const LevelVocabulary::PaintLine& line,
             const std::string& lineName, const std::string& path, std::string_view field,
             const Json& value) {
    Painted& before = _painted[static_cast<int>(look.surface)];
    const std::string fieldPath = PathOf(path, field);
    if (!line.design.empty()) {
      // Only the layers of the line's design count. If the last look had Blush-Pink and Lips-Red
      // and this one has Blush-Pink and Lips-Blue, a line for Blush reports a repeat, while a line
      // for Lips does not.
      auto layers = LayersOf(look, line.design);
      if (layers.empty())
        Problem(fieldPath,
                "has no " + line.design + " design, so nothing inside the paint line " + lineName +
                    " changes",
                &value);
      else if (before.look && LayersOf(*before.look, line.design) == layers)
        Problem(fieldPath,
                "paints the " + line.design + " design " + before.stagePath +
                    " has already painted, so nothing inside the paint line " + lineName +
                    " changes",
                &value);
    }
    // Recorded even when a problem was found, so the next stage on this surface is compared with
    // this look. A line with no design skips the comparison but is recorded too.
    before.stagePath = path;
    before.look = look;
  }

  // A spray stage must change the hair's colour.
  void Dye(const std::string& hair, const std::string& path, const Json& value) {
    const std::string fieldPath = PathOf(path, "hairPaintTexture");
    Painted& before = _painted[static_cast<int>(StageSurface::Hair)];
    // Once a stage has dyed the hair, only that colour matters. With HairBlonde as the default,
    // dyeing red and then HairBlonde passes, but HairBlonde as the first dye is a problem.
    if (!before.hair.empty()) {
      if (before.hair == hair)
        Problem(fieldPath, "dyes the hair the colour " + before.stagePath + " has already dyed it",
                &value);
    } else if (hair == _defaultHair) {
      Problem(fieldPath, "dyes the hair the level's own hairDefaultTexture", &value);
    } else if (std::find(_vocabulary.startingHair.begin(), _vocabulary.startingHair.end(), hair) !=
               _vocabulary.startingHair.end()) {
      Problem(fieldPath, "dyes the hair a colour a level scene starts with", &value);
    }
    before.stagePath = path;
    before.hair = hair;
  }

  std::string _file;
  // Held by reference, so the vocabulary must outlive the checker.
  const LevelVocabulary& _vocabulary;
  std::vector<ContentProblem> _problems;
  std::string _defaultHair;
  std::string _lensStage;           // the level's lens stage, once met
  // Indexed by the enum's value, so its size must cover each StageSurface member; grow it if one
  // is added.
  std::array<Painted, 4> _painted;  // by StageSurface
};

}  // namespace

// Stage compares this with the surface of the paint line. The lens type leaves the switch and gets
// Eyes.
StageSurface SurfaceOf(StageTypeEnum type) {
  switch (type) {
    case StageTypeEnum::PaintFace:
      return StageSurface::Face;
    case StageTypeEnum::PaintBody:
      return StageSurface::Body;
    case StageTypeEnum::DyeHair:
      return StageSurface::Hair;
    case StageTypeEnum::PutLens:
      break;
  }
  return StageSurface::Eyes;
}

std::string_view NameOf(StageSurface surface) {
  switch (surface) {
    case StageSurface::Face:
      return "face";
    case StageSurface::Body:
      return "body";
    case StageSurface::Hair:
      return "hair";
    case StageSurface::Eyes:
      break;
  }
  return "eyes";
}

std::vector<ContentProblem> CheckLevelAsset(const nlohmann::json& json, std::string_view file,
                                            const LevelVocabulary& vocabulary) {
  Checker checker(file, vocabulary);
  checker.Level(json);
  return checker.Take();
}

std::vector<ContentProblem> CheckLevelAssetText(std::string_view text, std::string_view file,
                                                const LevelVocabulary& vocabulary) {
  nlohmann::json json;
  std::string error;
  // A failed parse returns a single problem with no field or value, since there is no document to
  // point into; the parser's message supplies the reason.
  if (!gs::ParseJsonLimited(text, json, error))
    return {{std::string(file), "", "", "is not valid JSON: " + error}};
  return CheckLevelAsset(json, file, vocabulary);
}

}  // namespace glam
