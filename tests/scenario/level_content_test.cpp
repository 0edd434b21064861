// The shipped level content: every level asset loads into a real level scene, the set covers
// what the show needs, every stage's target area can be painted to the full (each texel of its
// counter's mask shows a colour the change counter notices), and a misspelt look name fails at
// load naming the file, the field and the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "framework/data_helper.h"
#include "game/show/asset_registry.h"
#include "game/show/game_engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/services/paths.h"
#include "platform/services/resources.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using glam::PaintColorEnum;
using glam::StageTypeEnum;

class LevelContent : public GameTest {
 protected:
  // Builds and activates the level scene for LEVEL and returns its controller.
  glam::GameEngine* LoadLevelScene(int level) {
    StartGame();
    quorvel::DataHelper::SetLevelNo(level);
    EXPECT_TRUE(engine().scenes().LoadScene("Level1"));
    engine().Frame({}, 1.0 / 60);
    return glam::GameEngine::Instance;
  }
};

TEST_F(LevelContent, TheShippedLevelsCoverTheShow) {
  glam::GameEngine* ge = LoadLevelScene(1);
  ASSERT_NE(ge, nullptr);
  const auto& levels = ge->levelDetails;
  ASSERT_GE(levels.size(), 4u);
  bool face = false, body = false, twice = false, full = false, three = false, all = false;
  std::set<StageTypeEnum> metEarly;  // stage types of the first six levels
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const auto& level = levels[l];
    three = three || level.stages.size() == 3;
    std::set<StageTypeEnum> types;
    for (const auto& stage : level.stages) types.insert(stage.stageType);
    all = all || types.size() == 4;
    if (l < 6) metEarly.insert(types.begin(), types.end());
    EXPECT_EQ(level.canvasStartNumbers.size(), 3u);
    EXPECT_NE(level.table, nullptr);
    EXPECT_LE(level.stages.size(), 5u);
    for (const auto& stage : level.stages) {
      face = face || stage.stageType == StageTypeEnum::PaintFace;
      body = body || stage.stageType == StageTypeEnum::PaintBody;
      ASSERT_NE(stage.paintLine, nullptr);
      full = full || stage.paintLine->name().find("Full") != std::string::npos;
      if (stage.stageType == StageTypeEnum::PutLens) {
        EXPECT_NE(stage.eyeMaterial, nullptr);
        continue;
      }
      if (stage.stageType == StageTypeEnum::DyeHair) {
        EXPECT_NE(stage.hairPaintTexture, nullptr);
        continue;
      }
      std::set<PaintColorEnum> distinct(stage.paintColors.begin(), stage.paintColors.end());
      twice = twice || distinct.size() < stage.paintColors.size();
      EXPECT_GE(stage.paintColors.size(), 1u);
      EXPECT_LE(stage.paintColors.size(), 3u);
    }
  }
  EXPECT_TRUE(face && body) << "levels should paint both the face and the body";
  EXPECT_TRUE(twice) << "one level should ask for a colour twice";
  EXPECT_TRUE(full) << "one level should paint a \"Full\" target";
  EXPECT_TRUE(three) << "one level should have three stages";
  EXPECT_TRUE(all) << "one level should mix all four stage types";
  EXPECT_EQ(metEarly.size(), 4u) << "the first six levels should show every stage type";
}

// For each shipped level, in the scene that plays it: the played looks are made from the names
// the level holds (as each stage makes its own when it starts) and the
// counter of each stage's target can reach its full count, because every texel inside its mask
// differs from the look before the stage by more than the counter's threshold.
TEST_F(LevelContent, EveryStageCanBePaintedToTheFull) {
  const int count = static_cast<int>(content::LevelAssetNames().size());
  for (int level = 1; level <= count; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 1) {
      TearDown();
      SetUp();
    }
    glam::GameEngine* ge = LoadLevelScene(level);
    ASSERT_NE(ge, nullptr);
    ASSERT_EQ(ge->CurrentLevelIndex(), level - 1);
    const glam::LevelDetail& played = *ge->CurrentLevel();
    std::map<bool, gs::TexturePtr> before;  // body?, the look before this stage
    for (std::size_t s = 0; s < played.stages.size(); ++s) {
      const auto& stage = played.stages[s];
      SCOPED_TRACE("stage " + std::to_string(s) + " " + stage.paintLine->name());
      bool isBody = stage.stageType == StageTypeEnum::PaintBody;
      if (!isBody && stage.stageType != StageTypeEnum::PaintFace) continue;
      const gs::TexturePtr& named = isBody ? stage.bodyPaintTexture : stage.facePaintTexture;
      ASSERT_NE(named, nullptr);
      ASSERT_TRUE(ge->lookByName);
      gs::TexturePtr look = ge->lookByName(named->name());
      ASSERT_NE(look, nullptr);
      ASSERT_EQ(look->width(), 1024) << "the played look should be made, not a stand-in";
      auto* counter = stage.paintLine->GetComponent<gs::ChangeCounter>();
      ASSERT_NE(counter, nullptr);
      ASSERT_NE(counter->maskBits, nullptr);
      const gs::TexelMask& mask = *counter->maskBits;
      gs::TexturePtr base = before[isBody];
      if (!base) base = ge->paintableTextures[isBody ? 1 : 0]->texture();
      ASSERT_NE(base, nullptr);
      const int n = look->width(), limit = static_cast<int>(counter->threshold * 255.0f) + 1;
      int inside = 0, quiet = 0;
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          if (!mask.Get(x * mask.width() / n, y * mask.height() / n)) continue;
          ++inside;
          gs::Rgba8 a = look->Get(x, y), b = base->Get(x, y);
          int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          if (d <= limit) ++quiet;
        }
      EXPECT_GT(inside, 500);
      EXPECT_EQ(quiet, 0) << quiet << " of " << inside << " mask texels show no change";
      before[isBody] = look;
    }
  }
}

// What a level scene makes of the played level's looks: the hair looks it shows are drawn, a
// default hair it never shows (anywhere but at index 2) is only a stand-in under its name, and
// the first stage's look, made for its mask, is not held whole until that stage starts but kept
// packed (a body look, whose chart nobody holds then, is held): the stage is given exactly the
// texture drawing the look gives.
TEST_F(LevelContent, APlayedLevelDrawsTheLooksItShowsAndItsFirstStageGetsTheLookItsMaskSaw) {
  struct Case {
    int level;
    bool showsDefaultHair;
  };
  for (const Case c :
       {Case{1, false}, Case{3, true}, Case{4, false}, Case{6, false}, Case{14, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    if (c.level > 1) {
      TearDown();
      SetUp();
    }
    glam::GameEngine* ge = LoadLevelScene(c.level);
    ASSERT_NE(ge, nullptr);
    const glam::LevelDetail& played = ge->levelDetails.at(static_cast<std::size_t>(
        content::PlayedIndex(c.level, static_cast<int>(ge->levelDetails.size()))));
    ASSERT_NE(played.hairDefaultTexture, nullptr);
    EXPECT_EQ(played.hairDefaultTexture->width() > 4, c.showsDefaultHair);
    for (const auto& stage : played.stages)
      if (stage.hairPaintTexture) {
        EXPECT_EQ(stage.hairPaintTexture->width(), 512);
      }
    ASSERT_FALSE(played.stages.empty());
    const auto& first = played.stages.front();
    const gs::TexturePtr& named =
        first.facePaintTexture ? first.facePaintTexture : first.bodyPaintTexture;
    if (!named) continue;
    ASSERT_EQ(ge->OnStage(), 0);
    const glm::vec4 top = content::LookOf("Level1").top;
    // Asked for by name only: alive afterwards only if the scene still holds it whole.
    std::weak_ptr<gs::Texture> held = content::character::LookTexture(named->name(), top);
    const bool body = first.stageType == StageTypeEnum::PaintBody;
    EXPECT_EQ(held.expired(), !body) << named->name() << (body ? " is not held" : " is held");
    const gs::Texture drawn = *content::character::LookTexture(named->name(), top);
    const gs::TexturePtr given = ge->lookByName(named->name());
    ASSERT_NE(given, nullptr);
    ASSERT_EQ(given->width(), drawn.width());
    EXPECT_TRUE(given->pixels() == drawn.pixels()) << named->name();
    if (body) {
      EXPECT_EQ(given, held.lock()) << "the body look held for its stage was drawn again";
    }
  }
}

// The eyes a lens stage puts on: a lens's eye is drawn only once a played level puts that lens
// on (until then its material shows a stand-in), so every lens stage of the played level must
// find its eye drawn, whichever levels were played before it.
TEST_F(LevelContent, EveryLensStageOfThePlayedLevelShowsItsEye) {
  const int count = static_cast<int>(content::LevelAssetNames().size());
  int lensStages = 0;
  for (int level = count; level >= 1; --level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::vector<std::string> shown = content::EyeMaterialNamesOf(level - 1);
    if (shown.empty()) continue;
    if (lensStages > 0) {
      TearDown();
      SetUp();
    }
    glam::GameEngine* ge = LoadLevelScene(level);
    ASSERT_NE(ge, nullptr);
    for (const auto& stage : ge->CurrentLevel()->stages) {
      if (stage.stageType != StageTypeEnum::PutLens) continue;
      ++lensStages;
      ASSERT_NE(stage.eyeMaterial, nullptr);
      ASSERT_NE(stage.eyeMaterial->mainTexture, nullptr);
      EXPECT_NE(std::find(shown.begin(), shown.end(), stage.eyeMaterial->name), shown.end());
      EXPECT_EQ(stage.eyeMaterial->mainTexture->width(), 256) << stage.eyeMaterial->name;
      EXPECT_EQ(stage.eyeMaterial->mainTexture->name(), "Eye");
    }
  }
  EXPECT_GE(lensStages, 5);
}

// A scene's own hair is kept drawn for the scene coming back round, but for a tutorial scene's:
// a tutorial is played until it is won and then never again.
TEST_F(LevelContent, AnOrdinarySceneKeepsItsHairDrawnForComingBackATutorialDoesNot) {
  struct Case {
    const char* scene;
    bool kept;
  };
  for (const Case c : {Case{"Tutorial1", false}, Case{"Level1", true}}) {
    SCOPED_TRACE(c.scene);
    if (c.kept) {
      TearDown();
      SetUp();
    }
    StartGame();
    quorvel::DataHelper::SetLevelNo(1);
    ASSERT_TRUE(engine().scenes().LoadScene(c.scene));
    engine().Frame({}, 1.0 / 60);
    ASSERT_NE(glam::GameEngine::Instance, nullptr);
    const content::SceneLook& look = content::LookOf(c.scene);
    // Asked for by name only: alive afterwards only if it is kept.
    std::weak_ptr<gs::Texture> hair = content::character::LookTexture(look.hair, look.top);
    EXPECT_EQ(!hair.expired(), c.kept) << look.hair;
  }
}

// A level the show could never finish, or could not even draw, is refused when the level scene
// reads its assets, naming the file, the field and the value: a misspelt look, the same stage
// twice, a body paint line on a face stage.
TEST_F(LevelContent, ABrokenLevelIsRefusedAtLoadNamingFileFieldAndValue) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(DataDir()) / "resources";
  fs::create_directories(dir / "levels");
  for (const char* f : {"QuorvelSettings.json", "SceneData.json", "AddressableCatalog.json"})
    fs::copy_file(fs::path(GS_SOURCE_RESOURCES) / f, dir / f);
  std::ofstream(dir / "levels" / "LevelList.json") << R"({"levels": ["levels/Broken"]})";
  gs::Paths::SetResourceFolder(dir.string());
  const std::string lips = R"({"stageType": "PaintFace", "brushType": "Small",
      "paintLine": "FaceLine_Lips", "paintColors": ["Red"], "facePaintTexture": "Face:Lips-Red"})";
  struct Case {
    std::string stages;
    const char* field;
    const char* value;
  };
  const Case cases[] = {
      {R"([{"stageType": "PaintFace", "brushType": "Small", "paintLine": "FaceLine_Lips",
           "paintColors": ["Red"], "facePaintTexture": "Face:Lipz-Red"}])",
       "stages[0].facePaintTexture", "Lipz"},
      {"[" + lips + "," + lips + "]", "stages[1].facePaintTexture", "\"Face:Lips-Red\""},
      {R"([{"stageType": "PaintFace", "brushType": "Small", "paintLine": "BodyLine_Hearts",
           "paintColors": ["Red"], "facePaintTexture": "Face:Lips-Red"}])",
       "stages[0].paintLine", "\"BodyLine_Hearts\""},
  };
  auto& assets = glam::AssetRegistry::Of(engine());
  for (const Case& c : cases) {
    std::ofstream(dir / "levels" / "Broken.json")
        << R"({"startComment": "oops", "table": "TablePink", "hairDefaultTexture": "Hair:Brown",
               "canvasStartNumbers": [1, 2, 3], "stages": )"
        << c.stages << "}";
    try {
      content::LoadShowLevels(engine(), assets, content::LookOf("Level1"), 0);
      ADD_FAILURE() << c.field << ": a broken level should not load";
    } catch (const gs::ResourceError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("levels/Broken.json: " + std::string(c.field)), std::string::npos)
          << what;
      EXPECT_NE(what.find(c.value), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace scenario
