// A whole level played through scripted input only: the tap to start, the colours found on
// screen, painting the face until the meter is satisfied, the end panel and Next, which brings
// up the next level.
#include <gtest/gtest.h>

#include "framework/data_helper.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/palette_manager.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/paint/sphere_painter.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/show_fixture.h"

namespace showtest {
namespace {

using C = glam::PaintColorEnum;

TEST_F(ShowTest, PlaysALevelThroughInputAndReachesTheNext) {
  Config().blendTime = 0.5f;
  Config().paintByInput = true;
  Config().levels = {
      LevelSpec{{StageSpec{glam::StageTypeEnum::PaintFace, {C::Blue, C::Red}, "FaceLineFull"}}}};
  LoadLevel();
  EXPECT_EQ(Find("levelText").GetComponent<gs::Text>()->text(), "LEVEL 1");

  Tap(ScreenOf("tapToStartButton"));
  ASSERT_TRUE(RunUntil([] { return glam::PaletteManager::Instance->Active; }));

  // Read the order text and tap each colour it names, waiting out each pick.
  std::string order = Find("orderText").GetComponent<gs::Text>()->text();
  ASSERT_EQ(order, "PICK: Blue,Red");
  for (const char* colour : {"Blue", "Red"}) {
    TapColor(colour);
    RunTo(Now() + 1.6);
  }
  ASSERT_TRUE(RunUntil([this] { return ge().CurrentDotObj() != nullptr; }));

  // Paint: sweep the finger row by row over the face (the painted point is 30 px above it).
  gs::Object& face = Find("face");
  for (int pass = 0; pass < 3 && ge().CurrentDotObj(); ++pass) {
    for (int row = 0; row < kFaceTexels && ge().CurrentDotObj(); ++row) {
      const float y = -0.2f + 0.04f * (static_cast<float>(row) + 0.5f);
      for (int step = 0; step <= 24; ++step) {
        const float x = -0.22f + 0.44f * static_cast<float>(step) / 24.0f;
        glm::vec3 world = face.transform().TransformPoint({x, y, 0});
        glm::vec3 screen = gs::Camera::main()->WorldToScreenPoint(world);
        gs::InputState input;
        input.pointerHeld = true;
        input.pointerPressed = step == 0;
        input.pointer = {screen.x, screen.y - 30.0f};
        Frame(input);
      }
      gs::InputState up;
      up.pointerReleased = true;
      Frame(up);
    }
  }
  ASSERT_TRUE(RunUntil([this] { return !TimesOf("stage", "phase", "finish").empty(); }, 600));
  EXPECT_EQ(Events("stage").back()["grade"].get<int>(), 3);
  EXPECT_FLOAT_EQ(hud().stageFillList[0]->fillAmount, 1.0f);

  // The end panel, then Next.
  ASSERT_TRUE(RunUntil([this] { return Find("winButton").activeInHierarchy(); }, 600));
  EXPECT_EQ(Find("endText").GetComponent<gs::Text>()->text(), "YOU WIN");
  EXPECT_EQ(quorvel::DataHelper::LevelNo(), 2);
  glam::GameEngine* old = &ge();
  Tap(ScreenOf("winButton"));
  ASSERT_TRUE(RunUntil([old] {
    return glam::GameEngine::Instance && glam::GameEngine::Instance != old &&
           glam::GameEngine::Instance->CurrentLevel();
  }));
  Frames(2);
  EXPECT_EQ(Find("levelText").GetComponent<gs::Text>()->text(), "LEVEL 2");
  EXPECT_EQ(Events("scene").back()["name"], "Tutorial2");
  EXPECT_EQ(Actions(), (std::vector<int>{1, 1, 3}));
  EXPECT_EQ(_log->Count(gs::LogLevel::Warning) + _log->Count(gs::LogLevel::Error), 0)
      << (_log->Lines().empty() ? "" : _log->Lines().back().message);
}

}  // namespace
}  // namespace showtest
