// Level assets: what loads, and how bad input and content that could never be played through fail
// at load naming the file, field and value.
#include "game/show/level_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/level_check.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/resources.h"

namespace {

using glam::AssetRegistry;
using nlohmann::json;

// The registry holds what exists under a name, and the vocabulary says what a level may name and
// where it fits. A level has to satisfy both, so the tests can break either side separately.
class LevelLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // These names must match the vocabulary's tables and paint lines below, or the good level
    // would not load.
    for (const char* t : {"Table", "FaceLine", "BodyLine", "HairLine", "EyeLine"})
      assets.AddTemplate(t, engine.CreateTemplate(t));
    // Only the names of these 2 x 2 textures matter. "Unmade" is left out although the vocabulary
    // knows it, so that one bad case can fail on the registry alone.
    for (const char* t : {"PaintRed", "PaintLips", "BodyRed", "HairBlue", "HairRed", "HairStart"})
      assets.AddTexture(t, std::make_shared<gs::Texture>(t, 2, 2));
    assets.AddMaterial("EyeBlue", gs::MakeMaterial("EyeBlue"));
    assets.AddMaterial("EyeTurquoise", gs::MakeMaterial("EyeTurquoise"));

    using glam::StageSurface;
    vocabulary.tables = {"Table"};
    // Each paint line belongs to a surface, and the face and body lines also name the design they
    // trace. FaceLine asks for Blush, so PaintRed fits it, while PaintLips, which has only a Lips
    // design, is refused.
    vocabulary.paintLines = {{"FaceLine", {StageSurface::Face, "Blush"}},
                             {"BodyLine", {StageSurface::Body, "Hearts"}},
                             {"HairLine", {StageSurface::Hair, ""}},
                             {"EyeLine", {StageSurface::Eyes, ""}}};
    // Ties each material to one lens, so a stage whose lens and eye material disagree can be
    // refused even when both names are known.
    vocabulary.eyeMaterials = {{"EyeBlue", glam::LensEnum::Blue},
                               {"EyeTurquoise", glam::LensEnum::Turquoise}};
    // An unknown name gives an empty optional and a reason through why, which must point to a
    // string because it is written without a check.
    vocabulary.look = [](std::string_view name, std::string* why) {
      using Look = glam::LevelVocabulary::Look;
      // Built once and shared by all calls. The transparent std::less<> lets find take the
      // string_view without building a std::string first.
      static const std::map<std::string, Look, std::less<>> looks = {
          {"PaintRed", {StageSurface::Face, {{"Blush", "Blush-Red"}}}},
          {"PaintLips", {StageSurface::Face, {{"Lips", "Lips-Red"}}}},
          {"BodyRed", {StageSurface::Body, {{"Hearts", "Hearts-Red"}}}},
          {"Unmade", {StageSurface::Face, {{"Blush", "Blush-Pink"}}}},
          {"HairBlue", {StageSurface::Hair, {}}},
          {"HairRed", {StageSurface::Hair, {}}},
          {"HairStart", {StageSurface::Hair, {}}}};
      auto it = looks.find(name);
      if (it == looks.end()) {
        *why = "no such look";
        return std::optional<Look>();
      }
      return std::optional<Look>(it->second);
    };
    // Hair a scene may already start with. HairStart is also a registered texture and a known hair
    // look, so a dye using it can fail only because it would change nothing.
    vocabulary.startingHair = {"HairStart"};
  }
  // The level the bad cases start from: it must load without a problem, so that whatever error
  // follows comes from the one change made. Each call parses a new copy, so a change never leaks
  // into another test. The stage order matters, because the expected paths name stages[0] for the
  // face, stages[1] for the hair and stages[2] for the lens.
  static json Good() {
    return json::parse(R"({
      "startComment": "Hi chat!",
      "table": "Table",
      "hairDefaultTexture": null,
      "canvasStartNumbers": [120, 40, 15],
      "stages": [
        {"stageType": "PaintFace", "brushType": "Small", "paintLine": "FaceLine",
         "paintColors": ["Red", "Red"], "facePaintTexture": "PaintRed"},
        {"stageType": "DyeHair", "brushType": "Big", "paintLine": "HairLine",
         "sprayColor": "Green", "hairPaintTexture": "HairBlue"},
        {"stageType": "PutLens", "brushType": "Big", "paintLine": "EyeLine",
         "lens": "Turquoise", "eyeMaterial": "EyeTurquoise"}
      ]})");
  }
  // The error message of loading JSON, or "" when it loads.
  std::string ErrorOf(const json& j) {
    // Only gs::ResourceError is turned into text; an exception of an unrelated type leaves this
    // function and fails the test. ParseLevelDetail reports bad content as quorvel::ContentError,
    // which is caught here through its base class.
    try {
      glam::ParseLevelDetail(j, "levels/Test.json", assets, vocabulary);
    } catch (const gs::ResourceError& e) {
      return e.what();
    }
    return "";
  }

  // Declared before the registry because members are initialised in order of declaration, and the
  // registry reference is obtained from the engine.
  gs::Engine engine;
  AssetRegistry& assets = AssetRegistry::Of(engine);
  glam::LevelVocabulary vocabulary;
};

TEST(Enums, MemberNamesRoundTrip) {
  EXPECT_EQ(glam::NameOf(glam::PaintColorEnum::Black), "Black");
  EXPECT_EQ(glam::NameOf(glam::LensEnum::Turquoise), "Turquoise");
  EXPECT_EQ(glam::NameOf(glam::LensEnum::Scary), "Scary");
  EXPECT_EQ(glam::NameOf(glam::SprayColorEnum::Red), "Red");
  EXPECT_EQ(glam::NameOf(glam::StageTypeEnum::PutLens), "PutLens");
  EXPECT_EQ(glam::NameOf(glam::BrushType::Small), "Small");
  // The valid colours are 0 to 8, so 9 is the first value past the end. It gives an empty name
  // instead of reading outside the names.
  EXPECT_EQ(glam::NameOf(static_cast<glam::PaintColorEnum>(9)), "");
  // Covers each of the nine colours: a value turned into its name and parsed back must be the same
  // value.
  for (int i = 0; i < 9; ++i) {
    auto c = static_cast<glam::PaintColorEnum>(i);
    EXPECT_EQ(glam::TryParse<glam::PaintColorEnum>(glam::NameOf(c)), c);
  }
  // Parsing is case-sensitive, so "red" is not "Red". One of the bad level cases depends on the
  // same rule.
  EXPECT_FALSE(glam::TryParse<glam::PaintColorEnum>("red").has_value());
}

TEST_F(LevelLoader, ReadsEveryFieldInOrder) {
  auto level = glam::ParseLevelDetail(Good(), "levels/Test.json", assets, vocabulary);
  EXPECT_EQ(level.startComment, "Hi chat!");
  // The loader hands out the registry's own template, not a copy, so the pointers are equal.
  EXPECT_EQ(level.table, assets.FindTemplate("Table"));
  // An explicit null in the asset is accepted and means no default hair; it is not treated as an
  // unknown texture.
  EXPECT_EQ(level.hairDefaultTexture, nullptr);
  EXPECT_EQ(level.canvasStartNumbers, (std::vector<int>{120, 40, 15}));
  ASSERT_EQ(level.stages.size(), 3u);
  const auto& face = level.stages[0];
  EXPECT_EQ(face.stageType, glam::StageTypeEnum::PaintFace);
  EXPECT_EQ(face.brushType, glam::BrushType::Small);
  // A colour named twice stays twice: the list is kept as written, in order and with its repeats.
  EXPECT_EQ(face.paintColors, (std::vector<glam::PaintColorEnum>{glam::PaintColorEnum::Red,
                                                                 glam::PaintColorEnum::Red}));
  EXPECT_EQ(face.facePaintTexture->name(), "PaintRed");
  EXPECT_EQ(face.paintLine->name(), "FaceLine");
  EXPECT_EQ(level.stages[1].sprayColor, glam::SprayColorEnum::Green);
  EXPECT_EQ(level.stages[1].hairPaintTexture->name(), "HairBlue");
  EXPECT_EQ(level.stages[2].lens, glam::LensEnum::Turquoise);
  EXPECT_EQ(level.stages[2].eyeMaterial->name, "EyeTurquoise");
}

TEST_F(LevelLoader, AnEmptyStageListLoads) {
  json j = Good();
  // No stages at all is allowed; the count is limited only from above, at five.
  j["stages"] = json::array();
  EXPECT_EQ(ErrorOf(j), "");
}

// One way to break the good level. The function changes the JSON in place, and each fragment is
// looked for separately, so their order in the message does not matter.
struct BadCase {
  const char* what;
  std::function<void(json&)> spoil;
  std::vector<std::string> fragments;  // all must appear in the message
};

class BadLevel : public LevelLoader, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLevel, FailsAtLoadNamingFileFieldAndValue) {
  json j = Good();
  GetParam().spoil(j);
  const std::string message = ErrorOf(j);
  // Fatal, because an empty message means the level loaded, and searching it for fragments would
  // only add noise.
  ASSERT_NE(message, "") << GetParam().what;
  EXPECT_NE(message.find("levels/Test.json"), std::string::npos) << message;
  for (const auto& f : GetParam().fragments)
    EXPECT_NE(message.find(f), std::string::npos) << GetParam().what << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevel,
    ::testing::Values(BadCase{"misspelt colour",
                              [](json& j) { j["stages"][0]["paintColors"][1] = "Rde"; },
                              {"stages[0].paintColors[1]", "'Rde'", "PaintColorEnum"}},
                      BadCase{"colour in lower case",
                              [](json& j) { j["stages"][0]["paintColors"][0] = "red"; },
                              {"stages[0].paintColors[0]", "'red'"}},
                      BadCase{"misspelt stage type",
                              [](json& j) { j["stages"][1]["stageType"] = "DyeHiar"; },
                              {"stages[1].stageType", "'DyeHiar'", "StageTypeEnum"}},
                      BadCase{"misspelt lens",
                              [](json& j) { j["stages"][2]["lens"] = "Turqoise"; },
                              {"stages[2].lens", "'Turqoise'", "LensEnum"}},
                      BadCase{"enum given as number",
                              [](json& j) { j["stages"][0]["brushType"] = 1; },
                              {"stages[0].brushType", "an integer", "1"}},
                      BadCase{"missing paint colours",
                              [](json& j) { j["stages"][0].erase("paintColors"); },
                              {"stages[0].paintColors", "missing"}},
                      BadCase{"missing face texture",
                              [](json& j) { j["stages"][0].erase("facePaintTexture"); },
                              {"stages[0].facePaintTexture", "missing"}},
                      BadCase{"missing start comment",
                              [](json& j) { j.erase("startComment"); },
                              {"startComment", "missing"}},
                      BadCase{"start comment of the wrong type",
                              [](json& j) { j["startComment"] = 5; },
                              {"startComment", "a string", "5"}},
                      BadCase{"start numbers not an array",
                              [](json& j) { j["canvasStartNumbers"] = "100"; },
                              {"canvasStartNumbers", "an array", "\"100\""}},
                      BadCase{"start number of the wrong type",
                              [](json& j) { j["canvasStartNumbers"][2] = 1.5; },
                              {"canvasStartNumbers[2]", "an integer", "1.5"}},
                      BadCase{"start number out of range",
                              [](json& j) { j["canvasStartNumbers"][0] = 1001; },
                              {"canvasStartNumbers[0]", "0 to 1000", "1001"}},
                      BadCase{"two start numbers",
                              [](json& j) { j["canvasStartNumbers"].erase(2); },
                              {"canvasStartNumbers", "three"}},
                      BadCase{"unknown template",
                              [](json& j) { j["stages"][0]["paintLine"] = "FaceLin"; },
                              {"stages[0].paintLine", "FaceLin", "FaceLine"}},
                      BadCase{"unknown texture",
                              [](json& j) { j["hairDefaultTexture"] = "Hair"; },
                              {"hairDefaultTexture", "\"Hair\"", "texture"}},
                      BadCase{"misspelt field",
                              [](json& j) { j["stages"][0]["paintColours"] = json::array(); },
                              {"stages[0].paintColours", "not a field"}},
                      BadCase{"no colours",
                              [](json& j) { j["stages"][0]["paintColors"] = json::array(); },
                              {"stages[0].paintColors", "1 to 3"}},
                      BadCase{"stage not an object",
                              [](json& j) { j["stages"][1] = "DyeHair"; },
                              {"stages[1]", "an object"}},
                      BadCase{"negative start number",
                              [](json& j) { j["canvasStartNumbers"][1] = -1; },
                              {"canvasStartNumbers[1]", "0 to 1000", "-1"}},
                      BadCase{"four start numbers",
                              [](json& j) { j["canvasStartNumbers"].push_back(5); },
                              {"canvasStartNumbers", "three", "[120,40,15,5]"}},
                      BadCase{"six stages",
                              [](json& j) {
                                // Three copies on top of the three stages make 6, one over the
                                // limit of 5. The copies also repeat a look already painted, but
                                // the fragments ask only for the complaint about the count.
                                for (int i = 0; i < 3; ++i) j["stages"].push_back(j["stages"][0]);
                              },
                              {"stages", "holds 6 stages", "at most 5"}},
                      BadCase{"four paint colours",
                              [](json& j) {
                                // The braces make a JSON array of four strings, one over the limit
                                // of 3. The repeated "Red" is not the fault, since the good level
                                // repeats it too.
                                j["stages"][0]["paintColors"] = {"Red", "Blue", "Pink", "Red"};
                              },
                              {"stages[0].paintColors", "1 to 3"}},
                      BadCase{"the same painting stage twice",
                              [](json& j) { j["stages"].push_back(j["stages"][0]); },
                              {"stages[3].facePaintTexture", "stages[0]", "already painted",
                               "\"PaintRed\""}},
                      BadCase{"a look of another stage's line",
                              [](json& j) { j["stages"][0]["facePaintTexture"] = "PaintLips"; },
                              {"stages[0].facePaintTexture", "no Blush design", "FaceLine",
                               "\"PaintLips\""}},
                      BadCase{"a body paint line on a face stage",
                              [](json& j) { j["stages"][0]["paintLine"] = "BodyLine"; },
                              {"stages[0].paintLine", "body paint line", "PaintFace",
                               "\"BodyLine\""}},
                      BadCase{"a face paint line on a spray stage",
                              [](json& j) { j["stages"][1]["paintLine"] = "FaceLine"; },
                              {"stages[1].paintLine", "face paint line", "DyeHair"}},
                      BadCase{"a body look for the face",
                              [](json& j) { j["stages"][0]["facePaintTexture"] = "BodyRed"; },
                              {"stages[0].facePaintTexture", "body look", "face look"}},
                      BadCase{"a face look for the hair",
                              [](json& j) { j["stages"][1]["hairPaintTexture"] = "PaintRed"; },
                              {"stages[1].hairPaintTexture", "face look", "hair look"}},
                      BadCase{"the same dye twice",
                              [](json& j) { j["stages"].push_back(j["stages"][1]); },
                              {"stages[3].hairPaintTexture", "stages[1]", "already dyed"}},
                      BadCase{"a dye of the hair a scene starts with",
                              [](json& j) { j["stages"][1]["hairPaintTexture"] = "HairStart"; },
                              {"stages[1].hairPaintTexture", "starts with", "\"HairStart\""}},
                      BadCase{"a dye of the level's own default hair",
                              [](json& j) {
                                // The default hair becomes the very look stage 1 dyes. HairBlue is
                                // a registered hair texture, so the default itself is accepted,
                                // and the error falls on the dye, which would change nothing.
                                j["hairDefaultTexture"] = "HairBlue";
                              },
                              {"stages[1].hairPaintTexture", "hairDefaultTexture"}},
                      BadCase{"a second lens stage",
                              [](json& j) {
                                // A copy, so the original lens stage stays as it was and remains
                                // the first one the message points to.
                                json lens = j["stages"][2];
                                // Lens and material change together, because EyeBlue belongs to
                                // the Blue lens. The added stage is then sound in itself, and
                                // being the second lens stage is all that is wrong with it.
                                lens["lens"] = "Blue";
                                lens["eyeMaterial"] = "EyeBlue";
                                j["stages"].push_back(lens);
                              },
                              {"stages[3].stageType", "second lens stage", "stages[2]"}},
                      BadCase{"the eye material of another lens",
                              [](json& j) { j["stages"][2]["eyeMaterial"] = "EyeBlue"; },
                              {"stages[2].eyeMaterial", "Blue lens", "Turquoise",
                               "\"EyeBlue\""}},
                      BadCase{"an unknown eye material",
                              [](json& j) { j["stages"][2]["eyeMaterial"] = "EyeGreen"; },
                              {"stages[2].eyeMaterial", "eye material", "\"EyeGreen\""}},
                      BadCase{"an unknown table",
                              [](json& j) { j["table"] = "Desk"; },
                              {"table", "\"Desk\"", "Table"}},
                      BadCase{"a look nothing registered",
                              [](json& j) { j["stages"][0]["facePaintTexture"] = "Unmade"; },
                              {"stages[0].facePaintTexture", "registered", "\"Unmade\""}}));

// Every problem of an asset is reported at once, each with its file, field and value apart.
TEST_F(LevelLoader, ReportsEveryProblemAtOnce) {
  json j = Good();
  // The three faults are made in a different order from the one expected below, where problems
  // come in the order of the asset: the start numbers first, then the stages by index.
  j["stages"][0]["paintLine"] = "BodyLine";
  // No lens has this name. The eye material is not reported as well, since there is no valid lens
  // to compare it with: one mistake gives one problem.
  j["stages"][2]["lens"] = "Pink";
  j["canvasStartNumbers"][0] = "many";
  try {
    glam::ParseLevelDetail(j, "levels/Test.json", assets, vocabulary);
    // Reached only if the call returns normally, so a level that loads cannot pass this test by
    // skipping the checks in the handler.
    FAIL() << "no error";
  } catch (const quorvel::ContentError& e) {
    std::vector<std::string> fields;
    for (const auto& p : e.problems()) {
      EXPECT_EQ(p.file, "levels/Test.json");
      // The value is kept as JSON text, so strings still have their quotes: "many" is expected
      // with them.
      fields.push_back(p.field + "=" + p.value);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"canvasStartNumbers[0]=\"many\"",
                                                "stages[0].paintLine=\"BodyLine\"",
                                                "stages[2].lens=\"Pink\""}));
    // The message spells out one problem and counts the others: 3 - 1 = 2. The full list is
    // available only through problems().
    EXPECT_NE(std::string(e.what()).find("and 2 more problems"), std::string::npos) << e.what();
  }
}

// The check from bytes takes anything without throwing: text that is no JSON, or nested beyond
// what the stack could walk, is one problem naming the file.
TEST_F(LevelLoader, TheCheckFromBytesTakesAnyInput) {
  // The brackets balance, so this is well-formed JSON and only its depth of 100000 can be the
  // reason to refuse it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The same depth inside a field the level does have, so the limit must hold below the top level
  // too.
  const std::string deepInField = R"({"stages": )" + deep + "}";
  // Besides the depth, these cover empty text, text cut off in the middle, bytes that are not
  // UTF-8 both alone and inside a string, and valid JSON whose top level is an array.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not valid JSON"},
      {"{\"stages\": [", "not valid JSON"},
      {"\xff\xfe", "not valid JSON"},
      {deep, "nested deeper"},
      {deepInField, "nested deeper"},
      {"[1, 2]", "should be an object"},
      {"{\"startComment\": \"\xff\"}", "not valid JSON"},
  };
  for (const auto& [text, fragment] : cases) {
    std::vector<quorvel::ContentProblem> problems;
    // The assignment sits inside the macro so that the result can still be examined after the
    // check that nothing was thrown.
    EXPECT_NO_THROW(problems = glam::CheckLevelAssetText(text, "levels/Fuzz.json", vocabulary));
    // Fatal because front() on an empty vector is undefined. Only the first 40 characters are
    // printed, since the nested inputs are over 200000 long.
    ASSERT_FALSE(problems.empty()) << text.substr(0, 40);
    EXPECT_EQ(problems.front().file, "levels/Fuzz.json");
    EXPECT_NE(problems.front().Message().find(fragment), std::string::npos)
        << problems.front().Message();
  }
  // The other side of the test: the good level, written out as text, gives no problems, so a check
  // that refused everything would fail here.
  EXPECT_TRUE(glam::CheckLevelAssetText(Good().dump(), "levels/Fuzz.json", vocabulary).empty());
}

TEST_F(LevelLoader, LoadsAnAssetFromTheResourceFolderByName) {
  try {
    // The asset is named without a file extension, and the error for a missing one must still
    // contain that name.
    glam::LoadLevelDetail("levels/DoesNotExist", assets, vocabulary);
    FAIL() << "no error";
  } catch (const gs::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("DoesNotExist"), std::string::npos);
  }
}

}  // namespace
