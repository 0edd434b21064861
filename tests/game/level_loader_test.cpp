// Level assets: what loads, and how bad input fails at load naming the file, field and value.
#include "game/show/level_loader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/resources.h"

namespace {

using glam::AssetRegistry;
using nlohmann::json;

class LevelLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.AddTemplate("Table", engine.CreateTemplate("Table"));
    assets.AddTemplate("FaceLine", engine.CreateTemplate("FaceLine"));
    assets.AddTexture("PaintRed", std::make_shared<gs::Texture>("PaintRed", 2, 2));
    assets.AddTexture("HairBlue", std::make_shared<gs::Texture>("HairBlue", 2, 2));
    assets.AddMaterial("EyeBlue", gs::MakeMaterial("EyeBlue"));
  }
  static json Good() {
    return json::parse(R"({
      "startComment": "Hi chat!",
      "table": "Table",
      "hairDefaultTexture": null,
      "canvasStartNumbers": [120, 40, 15],
      "stages": [
        {"stageType": "PaintFace", "brushType": "Small", "paintLine": "FaceLine",
         "paintColors": ["Red", "Red"], "facePaintTexture": "PaintRed"},
        {"stageType": "DyeHair", "brushType": "Big", "paintLine": "FaceLine",
         "sprayColor": "Green", "hairPaintTexture": "HairBlue"},
        {"stageType": "PutLens", "brushType": "Big", "paintLine": "FaceLine",
         "lens": "Turquoise", "eyeMaterial": "EyeBlue"}
      ]})");
  }
  // The error message of loading JSON, or "" when it loads.
  std::string ErrorOf(const json& j) {
    try {
      glam::ParseLevelDetail(j, "levels/Test.json", assets);
    } catch (const gs::ResourceError& e) {
      return e.what();
    }
    return "";
  }

  gs::Engine engine;
  AssetRegistry& assets = AssetRegistry::Of(engine);
};

TEST(Enums, MemberNamesRoundTrip) {
  EXPECT_EQ(glam::NameOf(glam::PaintColorEnum::Black), "Black");
  EXPECT_EQ(glam::NameOf(glam::LensEnum::Turquoise), "Turquoise");
  EXPECT_EQ(glam::NameOf(glam::LensEnum::Scary), "Scary");
  EXPECT_EQ(glam::NameOf(glam::SprayColorEnum::Red), "Red");
  EXPECT_EQ(glam::NameOf(glam::StageTypeEnum::PutLens), "PutLens");
  EXPECT_EQ(glam::NameOf(glam::BrushType::Small), "Small");
  EXPECT_EQ(glam::NameOf(static_cast<glam::PaintColorEnum>(9)), "");
  for (int i = 0; i < 9; ++i) {
    auto c = static_cast<glam::PaintColorEnum>(i);
    EXPECT_EQ(glam::TryParse<glam::PaintColorEnum>(glam::NameOf(c)), c);
  }
  EXPECT_FALSE(glam::TryParse<glam::PaintColorEnum>("red").has_value());
}

TEST_F(LevelLoader, ReadsEveryFieldInOrder) {
  auto level = glam::ParseLevelDetail(Good(), "levels/Test.json", assets);
  EXPECT_EQ(level.startComment, "Hi chat!");
  EXPECT_EQ(level.table, assets.FindTemplate("Table"));
  EXPECT_EQ(level.hairDefaultTexture, nullptr);
  EXPECT_EQ(level.canvasStartNumbers, (std::vector<int>{120, 40, 15}));
  ASSERT_EQ(level.stages.size(), 3u);
  const auto& face = level.stages[0];
  EXPECT_EQ(face.stageType, glam::StageTypeEnum::PaintFace);
  EXPECT_EQ(face.brushType, glam::BrushType::Small);
  EXPECT_EQ(face.paintColors, (std::vector<glam::PaintColorEnum>{glam::PaintColorEnum::Red,
                                                                 glam::PaintColorEnum::Red}));
  EXPECT_EQ(face.facePaintTexture->name(), "PaintRed");
  EXPECT_EQ(face.paintLine->name(), "FaceLine");
  EXPECT_EQ(level.stages[1].sprayColor, glam::SprayColorEnum::Green);
  EXPECT_EQ(level.stages[1].hairPaintTexture->name(), "HairBlue");
  EXPECT_EQ(level.stages[2].lens, glam::LensEnum::Turquoise);
  EXPECT_EQ(level.stages[2].eyeMaterial->name, "EyeBlue");
}

TEST_F(LevelLoader, AnEmptyStageListLoads) {
  json j = Good();
  j["stages"] = json::array();
  EXPECT_EQ(ErrorOf(j), "");
}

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
                              {"stages[1]", "an object"}}));

TEST_F(LevelLoader, LoadsAnAssetFromTheResourceFolderByName) {
  try {
    glam::LoadLevelDetail("levels/DoesNotExist", assets);
    FAIL() << "no error";
  } catch (const gs::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("DoesNotExist"), std::string::npos);
  }
}

}  // namespace
