// The scene and paint-target half of the content audit on the shipped content: every scene of
// the catalogue builds, each level scene holds both brushes and every colour, lens and can a
// level asks for under its exact name, and every painting stage painted whole fills its meter.
// Broken inventories and readings, one per kind of problem, are refused naming the asset and the
// field.
#include "content/content_audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/level_assets.h"
#include "content/scenes/level_scene.h"
#include "tests/common/fresh_data_folder.h"

namespace {

std::string Messages(const std::vector<quorvel::ContentProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.Message() + "\n";
  return out;
}

class ContentAudit : public ::testing::Test {
 protected:
  void SetUp() override { gs::testing::UseFreshDataFolder("audit"); }
  // One level scene's inventory, built once for the suite (a level scene takes a while).
  static const content::SceneInventory& LevelScene() {
    static const content::SceneInventory inventory =
        content::BuildAndLook(content::LevelSceneNames().front());
    return inventory;
  }
};

TEST_F(ContentAudit, EveryCatalogueSceneBuildsAndHoldsWhatTheLevelsAsk) {
  const auto asks = content::SceneAsksOfLevels();
  // Twenty levels ask for every colour, lens and can at least once.
  for (const char* name : {"Brown", "Grey", "Purple", "Scary", "Black", "Orange"})
    EXPECT_TRUE(std::any_of(asks.begin(), asks.end(), [&](const content::SceneAsk& a) {
      return a.name == name;
    })) << name;
  const auto names = content::CatalogueSceneNames();
  ASSERT_GE(names.size(), 3u);
  for (const std::string& name : names) {
    const content::SceneInventory scene = content::BuildAndLook(name);
    EXPECT_EQ(scene.fault, "") << name;
    EXPECT_EQ(Messages(content::CheckSceneHolds(scene, asks)), "") << name;
  }
}

TEST_F(ContentAudit, EveryPaintingStagePaintedWholeFillsItsMeter) {
  const auto readings = content::PaintEveryTargetWhole();
  // Every level but the lens-only one paints something.
  EXPECT_GE(readings.size(), content::LevelAssetNames().size() - 1);
  for (const auto& r : readings)
    EXPECT_GE(r.ratio, content::kReachNeeded) << r.file << " " << r.field;
  EXPECT_EQ(Messages(content::CheckReach(readings)), "");
}

struct BrokenScene {
  const char* what;
  std::function<void(content::SceneInventory&, std::vector<content::SceneAsk>&)> spoil;
  std::vector<std::string> fragments;
};

class BrokenSceneAudit : public ContentAudit, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenSceneAudit, IsRefusedNamingTheAssetAndTheField) {
  const BrokenScene& b = GetParam();
  content::SceneInventory scene = LevelScene();
  ASSERT_EQ(scene.fault, "");
  auto asks = content::SceneAsksOfLevels();
  ASSERT_EQ(Messages(content::CheckSceneHolds(scene, asks)), "");
  b.spoil(scene, asks);
  const auto problems = content::CheckSceneHolds(scene, asks);
  bool found = false;
  for (const auto& p : problems) {
    bool all = true;
    for (const auto& f : b.fragments) all = all && p.Message().find(f) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << b.what << ":\n" << Messages(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenSceneAudit,
    ::testing::Values(
        BrokenScene{"no big brush",
                    [](auto& s, auto&) { s.tags.erase("BigBrush"); },
                    {"scene \"", "tag", "\"BigBrush\"", "on no object"}},
        BrokenScene{"no small brush",
                    [](auto& s, auto&) { s.tags.erase("SmallBrush"); },
                    {"tag", "\"SmallBrush\""}},
        BrokenScene{"a palette colour under another spelling",
                    [](auto& s, auto&) {
                      s.palette.erase("Orange");
                      s.palette.insert("orange");
                    },
                    {".json: stages[", "paintColors[", "\"Orange\"", "not in palette"}},
        BrokenScene{"a lens missing from the tray",
                    [](auto& s, auto&) { s.lensTray.erase("Grey"); },
                    {"levels/Level14.json: stages[1].lens", "\"Grey\"", "lensTray"}},
        BrokenScene{"a can missing from the holder",
                    [](auto& s, auto&) { s.sprayHolder.erase("Green"); },
                    {"stages[", "].sprayColor", "\"Green\"", "sprayHolder"}},
        BrokenScene{"a scene that cannot be built",
                    [](auto& s, auto&) { s.fault = "the room could not be made"; },
                    {"SceneData.json", "cannot be built", "the room could not be made"}}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(ContentAuditReach, AReadingBelowFullIsRefusedWithTheLevelTheStageAndTheTarget) {
  const auto problems = content::CheckReach(
      {{"levels/Level09.json", "stages[1].paintLine", "BodyLine_Stripes", 0.97f},
       {"levels/Level09.json", "stages[0].paintLine", "FaceLine_Stars", 0.99f}});
  ASSERT_EQ(problems.size(), 1u) << Messages(problems);
  EXPECT_NE(problems[0].Message().find(
                "levels/Level09.json: stages[1].paintLine cannot be painted full: its meter reads "
                "97%"),
            std::string::npos)
      << problems[0].Message();
  EXPECT_NE(problems[0].Message().find("\"BodyLine_Stripes\""), std::string::npos);
}

}  // namespace
