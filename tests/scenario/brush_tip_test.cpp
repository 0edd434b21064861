// The brush tip on the shipped level 2 (Red twice, then Pink and White for the body): bare until
// the first right pick, then red while the stage picks and paints, bare again once the stage is
// over, and the mean of pink and white while the body stage paints.
#include "content/scenes/brush_tip.h"

#include <gtest/gtest.h>

#include <string>

#include "content/art/paint_colors.h"
#include "content/autoplay/autoplay_bot.h"
#include "framework/data_helper.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/object.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using glam::PaintColorEnum;

class BrushTipTest : public GameTest {
 protected:
  glam::GameEngine& ge() { return *glam::GameEngine::Instance; }
  glm::vec4 Tip() {
    auto* tip = ge().CurrentBrush()->gameObject().GetComponent<content::BrushTip>();
    EXPECT_NE(tip, nullptr);
    return tip ? tip->TipColor() : glm::vec4(-1.0f);
  }
  glm::vec4 Bare() {
    return ge().CurrentBrush()->gameObject().GetComponent<content::BrushTip>()->bareColor;
  }
  void Tap(const std::string& name) {
    auto rect = gs::LocateObjectOnScreen(engine(), name);
    ASSERT_TRUE(rect.has_value()) << name;
    const glm::vec2 at(((*rect).x + (*rect).z) * 0.5f, ((*rect).y + (*rect).w) * 0.5f);
    for (int i = 0; i < 2; ++i)
      RunUntilTrue([] { return true; }, 1.0,
                   [&](gs::InputState& in, double) {
                     in.pointer = at;
                     in.pointerPressed = i == 0;
                     in.pointerHeld = i == 0;
                     in.pointerReleased = i == 1;
                     return true;
                   });
  }
  void Idle(double seconds) {
    RunUntilTrue([] { return false; }, seconds, [](gs::InputState&, double) { return true; });
  }
};

TEST_F(BrushTipTest, TheTipShowsThePickedColoursWhileTheStageNeedsThem) {
  StartGame();
  quorvel::DataHelper::SetLevelNo(2);
  {
    content::AutoplayBot bot(engine());
    ASSERT_TRUE(RunUntilTrue(
        [] {
          auto* p = glam::PaletteManager::Instance;
          auto* e = glam::GameEngine::Instance;
          return p && p->Active && e && e->OrderTextParent() &&
                 e->OrderTextParent()->activeInHierarchy();
        },
        60.0, [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  }
  EXPECT_EQ(Tip(), Bare()) << "the tip is coloured before any pick";
  Tap("palette/Red");
  Idle(1.6);
  EXPECT_EQ(Tip(), content::PaintColorValue(PaintColorEnum::Red));
  Tap("palette/Red");
  Idle(2.5);  // the camera turns to the face and the brush is activated
  ASSERT_TRUE(ge().CurrentBrush()->Activated());
  EXPECT_EQ(Tip(), content::PaintColorValue(PaintColorEnum::Red));

  content::AutoplayBot bot(engine());
  auto feed = [&](gs::InputState& in, double now) { return bot.Apply(in, now); };
  // The face stage ends; the brush goes back to rest bare.
  ASSERT_TRUE(RunUntilTrue([this] { return ge().OnStage() == 1; }, 40.0, feed));
  EXPECT_EQ(Tip(), Bare());
  // The body stage paints with pink and white.
  ASSERT_TRUE(RunUntilTrue(
      [this] { return ge().CurrentBrush()->Activated() && ge().CurrentDotObj(); }, 40.0, feed));
  const glm::vec4 mean = (content::PaintColorValue(PaintColorEnum::Pink) +
                          content::PaintColorValue(PaintColorEnum::White)) *
                         0.5f;
  EXPECT_EQ(Tip(), mean);
}

}  // namespace
}  // namespace scenario
