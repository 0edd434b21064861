// Paint that reads: every painting stage of the shipped levels changes the skin (or the looks
// painted before it) clearly where the player paints, so a finished stage shows at phone size.
// Light colours (white stars, white hearts) need their outline for this on the pale skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "platform/services/resources.h"
#include "tests/common/fresh_data_folder.h"

namespace {

// A texel reads as painted at phone size when its largest channel moved this far (0..1).
constexpr int kClearDifference = 77;  // 0.3
// Of the texels a stage can change, the share that must change clearly.
constexpr float kClearShare = 0.4f;

// The share of the stage's mask whose largest channel difference between the look before the
// stage and after it is at least kClearDifference.
float ClearShare(const content::PaintTargetKind& kind, const gs::Texture& before,
                 const gs::Texture& after) {
  auto mask = content::character::StageMask(kind.chart, kind.design, before, after,
                                            content::kMaskDifference);
  double sum = 0;
  int n = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      if (!mask.bits->Get(x, y)) continue;
      gs::Rgba8 a = after.Get(x, y), b = before.Get(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      sum += d >= kClearDifference ? 1 : 0;
      ++n;
    }
  return n > 0 ? static_cast<float>(sum / n) : 0.0f;
}

TEST(PaintContrast, EveryShippedPaintingStageStandsOutFromWhatWasThereBefore) {
  gs::testing::UseFreshDataFolder("game");
  for (const std::string& sceneName : content::LevelSceneNames()) {
    const glm::vec4 top = content::LookOf(sceneName).top;
    for (const std::string& name : content::LevelAssetNames()) {
      const nlohmann::json level = gs::Resources::LoadJson(name);
      gs::TexturePtr face = content::character::FaceBaseTexture();
      gs::TexturePtr body = content::character::BodyBaseTexture(top);
      for (const auto& stage : level.at("stages")) {
        const std::string type = stage.at("stageType");
        if (type != "PaintFace" && type != "PaintBody") continue;
        const bool isBody = type == "PaintBody";
        gs::TexturePtr& before = isBody ? body : face;
        gs::TexturePtr after = content::character::LookTexture(
            stage.at(isBody ? "bodyPaintTexture" : "facePaintTexture").get<std::string>(), top);
        const auto* kind = content::PaintTargetKindOf(stage.at("paintLine").get<std::string>());
        ASSERT_TRUE(after && kind) << name;
        EXPECT_GE(ClearShare(*kind, *before, *after), kClearShare)
            << name << ": " << kind->name << " in scene " << sceneName << " hardly shows";
        before = after;
      }
    }
  }
}

// White on pale skin is hardly a change by itself: the scattered designs outline a light colour,
// and the outline is what reads.
TEST(PaintContrast, WhiteScatteredDesignsReadThroughTheirOutline) {
  gs::testing::UseFreshDataFolder("game");
  const glm::vec4 top = content::LookOf(content::LevelSceneNames().front()).top;
  struct Case {
    const char* line;
    const char* look;
  };
  for (const Case& c :
       {Case{"FaceLine_Stars", "Face:Stars-White"}, Case{"BodyLine_Hearts", "Body:Hearts-White"},
        Case{"BodyLine_Glitter", "Body:Glitter-White"}}) {
    const auto* kind = content::PaintTargetKindOf(c.line);
    ASSERT_NE(kind, nullptr) << c.line;
    const bool isBody = kind->chart == content::character::Chart::Body;
    gs::TexturePtr before =
        isBody ? content::character::BodyBaseTexture(top) : content::character::FaceBaseTexture();
    gs::TexturePtr after = content::character::LookTexture(c.look, top);
    ASSERT_TRUE(after) << c.look;
    EXPECT_GE(ClearShare(*kind, *before, *after), 0.2f) << c.look << " hardly shows";
  }
}

}  // namespace
