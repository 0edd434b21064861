// The content check on the shipped content: every level asset and the scene catalogue pass, and
// broken variants of them, each a change a designer could make by mistake, are refused naming
// the file, the field and the value.
#include "content/content_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes/level_assets.h"
#include "platform/services/files.h"
#include "platform/services/resources.h"
#include "tests/common/fresh_data_folder.h"

namespace {

using nlohmann::json;

// One message per line, and an empty string for no problems, so comparing with "" prints every
// problem found when a test fails.
std::string Messages(const std::vector<quorvel::ContentProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.Message() + "\n";
  return out;
}

// Returned by value, so a test can spoil its own copy of the asset without touching the shipped
// file.
json Shipped(const std::string& name) {
  return gs::Resources::LoadJson(name);
}

TEST(ContentCheck, TheShippedContentHasNoProblem) {
  gs::testing::UseFreshDataFolder("game");
  EXPECT_EQ(Messages(content::CheckAllContent()), "");
  // Pins the number of level assets, so a list that came back short cannot go unnoticed; adding or
  // removing a level asset means changing this number.
  EXPECT_EQ(content::LevelAssetNames().size(), 20u);
}

// One row of the tables below: spoil edits the parsed asset in place, and the result is written
// out again as JSON, so a row can give wrong content but not malformed text.
struct Variant {
  const char* what;
  const char* asset;  // the shipped asset changed
  std::function<void(json&)> spoil;
  std::vector<std::string> fragments;  // all in one problem's message
};

// Passes when a single problem's message holds all the fragments; fragments spread over two
// messages do not count, and further problems beside the matching one are allowed.
void ExpectRefused(const Variant& v, const std::vector<quorvel::ContentProblem>& problems) {
  ASSERT_FALSE(problems.empty()) << v.what << ": no problem found";
  bool found = false;
  for (const auto& p : problems) {
    // Starts true and is cleared by the first fragment not found, so a row with no fragments would
    // match any problem.
    bool all = true;
    for (const auto& f : v.fragments) all = all && p.Message().find(f) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << v.what << ":\n" << Messages(problems);
}

class BrokenLevel : public ::testing::TestWithParam<Variant> {};

TEST_P(BrokenLevel, IsRefusedNamingFileFieldAndValue) {
  gs::testing::UseFreshDataFolder("game");
  const Variant& v = GetParam();
  json asset = Shipped(v.asset);
  // The untouched asset has to pass the same dump and check first, so that a refusal afterwards
  // comes from the spoiling alone. The .json ending is added because the rows name the asset
  // without it while the expected messages name the file.
  ASSERT_TRUE(content::CheckLevelAssetBytes(asset.dump(), std::string(v.asset) + ".json").empty());
  v.spoil(asset);
  ExpectRefused(v, content::CheckLevelAssetBytes(asset.dump(), std::string(v.asset) + ".json"));
}

// Indices in the fragments are those after the change. Adding stage 0 of Level01 again is reported
// at stages[1], as that level ships with one stage; the repeated lens stage of Level05 is reported
// at stages[4], after its four.
INSTANTIATE_TEST_SUITE_P(
    Shipped, BrokenLevel,
    ::testing::Values(
        Variant{"six stages",
                "levels/Level05",
                [](json& j) {
                  // Level05 ships with four stages, so two copies make 4 + 2 = 6, over the limit
                  // of 5; one copy would only reach it. Index 3 is its last stage.
                  j["stages"].push_back(j["stages"][0]);
                  j["stages"].push_back(j["stages"][3]);
                },
                {"levels/Level05.json: stages ", "holds 6 stages", "at most 5"}},
        Variant{"the first stage twice",
                "levels/Level01",
                [](json& j) { j["stages"].push_back(j["stages"][0]); },
                {"levels/Level01.json: stages[1].facePaintTexture", "stages[0]", "already painted",
                 "\"Face:Blush-Pink\""}},
        Variant{"a body paint line on a face stage",
                "levels/Level02",
                [](json& j) { j["stages"][0]["paintLine"] = "BodyLine_Hearts"; },
                {"levels/Level02.json: stages[0].paintLine", "body paint line", "PaintFace",
                 "\"BodyLine_Hearts\""}},
        Variant{
            "a look from another stage's line",
            "levels/Level07",
            [](json& j) { j["stages"][1]["facePaintTexture"] = "Face:Eyeshadow-Purple-Pink"; },
            {"levels/Level07.json: stages[1].facePaintTexture", "no Lips design", "FaceLine_Lips"}},
        Variant{"a lens stage twice",
                "levels/Level05",
                [](json& j) { j["stages"].push_back(j["stages"][1]); },
                {"levels/Level05.json: stages[4].stageType", "second lens stage"}},
        Variant{"a dye to the hair a scene starts with",
                "levels/Level04",
                [](json& j) { j["stages"][1]["hairPaintTexture"] = "Hair:Chestnut"; },
                {"levels/Level04.json: stages[1].hairPaintTexture", "\"Hair:Chestnut\""}},
        Variant{"a misspelt paint colour",
                "levels/Level09",
                [](json& j) { j["stages"][1]["paintColors"][2] = "Yelow"; },
                {"stages[1].paintColors[2]", "'Yelow'", "PaintColorEnum"}},
        Variant{"an unknown lens",
                "levels/Level03",
                [](json& j) { j["stages"][0]["lens"] = "Green"; },
                {"stages[0].lens", "'Green'", "LensEnum"}},
        Variant{"an unknown spray can",
                "levels/Level10",
                [](json& j) { j["stages"][0]["sprayColor"] = "Pink"; },
                {"stages[0].sprayColor", "'Pink'", "SprayColorEnum"}},
        Variant{"an eye material of another lens",
                "levels/Level08",
                [](json& j) { j["stages"][0]["eyeMaterial"] = "EyeBrown"; },
                {"stages[0].eyeMaterial", "Brown lens", "Scary"}},
        Variant{"an unknown design in a look",
                "levels/Level06",
                [](json& j) { j["stages"][1]["bodyPaintTexture"] = "Body:Glitz-Yellow"; },
                {"stages[1].bodyPaintTexture", "Glitz", "\"Body:Glitz-Yellow\""}},
        Variant{"two start numbers",
                "levels/Level11",
                [](json& j) { j["canvasStartNumbers"].erase(1); },
                {"levels/Level11.json: canvasStartNumbers", "three"}},
        Variant{"no paint colour",
                "levels/Level02",
                [](json& j) { j["stages"][1]["paintColors"] = json::array(); },
                {"stages[1].paintColors", "1 to 3"}}));

class BrokenCatalogue : public ::testing::TestWithParam<Variant> {};

TEST_P(BrokenCatalogue, IsRefusedNamingFileFieldAndValue) {
  gs::testing::UseFreshDataFolder("game");
  const Variant& v = GetParam();
  // The file is fixed here and v.asset is not read, so a row with another asset name would still
  // spoil SceneData.
  json catalogue = Shipped("SceneData");
  v.spoil(catalogue);
  ExpectRefused(v, content::CheckSceneCatalogueBytes(catalogue.dump(), "SceneData.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, BrokenCatalogue,
    ::testing::Values(
        Variant{"the splash as a level scene",
                "SceneData",
                [](json& j) { j["Scenes"][1]["SceneName"] = "Splash"; },
                {"SceneData.json: Scenes[1].SceneName", "splash", "for ever", "\"Splash\""}},
        Variant{"the loading screen as a level scene",
                "SceneData",
                [](json& j) { j["Scenes"][0]["SceneName"] = "Loading"; },
                {"SceneData.json: Scenes[0].SceneName", "loading screen", "\"Loading\""}},
        Variant{"a misspelt level scene",
                "SceneData",
                [](json& j) { j["Scenes"][2]["SceneName"] = "Levle2"; },
                {"SceneData.json: Scenes[2].SceneName", "no scene", "\"Levle2\""}},
        Variant{"a scene that is no level",
                "SceneData",
                [](json& j) { j["Scenes"][2]["SceneName"] = "showcase"; },
                {"Scenes[2].SceneName", "no level scene", "\"showcase\""}},
        Variant{"two tutorials with one Guid",
                "SceneData",
                [](json& j) {
                  // Both edits are needed: an ordinary scene may share a tutorial's Guid, so entry
                  // 1 is first made type 1, the tutorial type, and then given the Guid of entry 0.
                  j["Scenes"][1]["SceneType"] = 1;
                  j["Scenes"][1]["Guid"] = j["Scenes"][0]["Guid"];
                },
                {"SceneData.json: Scenes[1].Guid", "Scenes[0]", "run out of scenes"}},
        Variant{"an unknown scene type",
                "SceneData",
                [](json& j) { j["Scenes"][1]["SceneType"] = 2; },
                {"Scenes[1].SceneType", "0 (Default) or 1 (Tutorial)", "2"}},
        Variant{"no level scene",
                "SceneData",
                [](json& j) { j["Scenes"] = json::array(); },
                {"SceneData.json: Scenes", "no level can ever be played"}},
        Variant{"a scene type of the wrong kind",
                "SceneData",
                [](json& j) { j["Scenes"][0]["SceneType"] = "Tutorial"; },
                {"SceneData.json", "Scenes[0].SceneType", "an integer"}},
        Variant{"an unknown loading screen",
                "SceneData",
                [](json& j) { j["LoadingScreen"]["SceneName"] = "Loader"; },
                {"LoadingScreen.SceneName", "no scene", "\"Loader\""}}));

// Ordinary scenes listed twice only come round more often, and an ordinary scene may share a
// tutorial's Guid (it is another scene to the level order): neither is refused.
TEST(ContentCheck, WhatMayBeMeantInTheCatalogueIsKept) {
  gs::testing::UseFreshDataFolder("game");
  json catalogue = Shipped("SceneData");
  catalogue["Scenes"].push_back(catalogue["Scenes"][2]);
  // Three pairs that each begin with a string make nlohmann build one JSON object, not an array.
  // The Guid is copied into it before the array grows, and type 0 keeps the entry an ordinary
  // scene.
  catalogue["Scenes"].push_back(
      {{"Guid", catalogue["Scenes"][0]["Guid"]}, {"SceneName", "Level2"}, {"SceneType", 0}});
  catalogue["Scenes"][3]["note"] = "comes twice a cycle";
  EXPECT_EQ(Messages(content::CheckSceneCatalogueBytes(catalogue.dump(), "SceneData.json")), "");
}

TEST(ContentCheck, TheChecksFromBytesTakeAnyInput) {
  gs::testing::UseFreshDataFolder("game");
  const std::string deep = std::string(50000, '{') + std::string(50000, '}');
  // The first four are not valid JSON; the last two parse but have the wrong shape, a list at the
  // top and a number where Scenes should be an array.
  for (const std::string& text : {std::string(), std::string("{"), std::string("\x01\xff"), deep,
                                  std::string("[]"), std::string("{\"Scenes\": 5}")}) {
    // Declared outside the macros so that the results can be looked at below; if a check threw,
    // its list would stay empty and fail there too.
    std::vector<quorvel::ContentProblem> level, catalogue;
    EXPECT_NO_THROW(level = content::CheckLevelAssetBytes(text, "levels/X.json"));
    EXPECT_NO_THROW(catalogue = content::CheckSceneCatalogueBytes(text, "SceneData.json"));
    // Not throwing is not enough: unusable input must also be reported. The text is cut to 20
    // characters to keep the long one out of the failure output.
    EXPECT_FALSE(level.empty()) << text.substr(0, 20);
    EXPECT_FALSE(catalogue.empty()) << text.substr(0, 20);
  }
}

}  // namespace
