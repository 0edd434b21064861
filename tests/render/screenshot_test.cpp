// Offscreen screenshots for headless runs, and shader errors that name the shader.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/offscreen/headless_shots.h"
#include "platform/render/gl/shader.h"
#include "render_fixture.h"

namespace gs::rendertest {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public OffscreenTest {};

TEST_F(ScreenshotTest, EachShotIsWrittenOnTheFirstFrameAtOrAfterItsTime) {
  LoadSceneNow(*engine, [&] { AddCamera(); });
  fs::path dir = fs::path(GS_TEST_TMP) / "shots";
  // Pictures left by an earlier run would satisfy the exists checks before this run had written
  // anything.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string late = (dir / "late.png").string(), early = (dir / "early.png").string();
  // The later shot is listed first, so the test also shows that list order does not decide when a
  // shot is taken.
  ScreenshotTaker shots(kWidth, kHeight, {{1.0, late}, {0.5, early}});
  ASSERT_TRUE(shots.Ok()) << shots.error();
  EXPECT_EQ(shots.pending(), 2);
  // Stops just before the frame that reaches 0.5: at 28/60 one more frame runs, at 29/60 none
  // does. The 1e-9 absorbs rounding in the summed steps, and the frameCount test makes at least
  // one frame run.
  while (engine->frameCount() == 0 || engine->time() + kStep <= 0.5 - 1e-9) {
    engine->Frame({}, kStep);
    shots.AfterFrame(*engine);
    ASSERT_FALSE(fs::exists(early)) << "written early, at " << engine->time();
  }
  engine->Frame({}, kStep);  // the frame at t = 0.5
  shots.AfterFrame(*engine);
  EXPECT_TRUE(fs::exists(early));
  EXPECT_FALSE(fs::exists(late));
  EXPECT_EQ(shots.pending(), 1);
  // 30 steps of 1/60 s lead from 0.5 to the late shot's time of 1.0.
  for (int i = 0; i < 30; ++i) {
    engine->Frame({}, kStep);
    shots.AfterFrame(*engine);
  }
  EXPECT_TRUE(fs::exists(late));
  EXPECT_EQ(shots.pending(), 0);
  EXPECT_TRUE(shots.Ok());
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReportedAndTheOtherShotsStillHappen) {
  LoadSceneNow(*engine, [&] { AddCamera(); });
  std::string good = std::string(GS_TEST_TMP) + "/shot_good.png";
  fs::remove(good);
  // Both shots are due at once and the bad path comes first, so the good file proves that a
  // failure does not stop the rest of the list.
  ScreenshotTaker shots(kWidth, kHeight, {{0.0, "/no/such/dir/shot.png"}, {0.0, good}});
  engine->Frame({}, kStep);
  shots.AfterFrame(*engine);
  EXPECT_FALSE(shots.Ok());
  EXPECT_NE(shots.error().find("/no/such/dir/shot.png"), std::string::npos) << shots.error();
  EXPECT_TRUE(fs::exists(good));
}

TEST_F(ScreenshotTest, NoShotsNeedNoOffscreenContext) {
  ScreenshotTaker none(kWidth, kHeight, {});
  EXPECT_TRUE(none.Ok());
  EXPECT_EQ(none.pending(), 0);
  none.AfterFrame(*engine);
}

TEST_F(ScreenshotTest, AShaderThatDoesNotCompileNamesItselfAndGivesTheLog) {
  ShaderProgram program;
  std::string error;
  const char* vertex = "void main() { gl_Position = vec4(0.0); }\n";
  EXPECT_FALSE(program.Build("broken", vertex, "out vec4 c;\nvoid main() { c = undefinedThing; }\n",
                             &error));
  // The vertex source is valid, so the message has to name the fragment stage.
  EXPECT_NE(error.find("shader broken (fragment)"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
  EXPECT_EQ(program.id(), 0u);
  // The same object is built again, so a failed build must leave it usable; its id goes from 0 to
  // non-zero.
  EXPECT_TRUE(
      program.Build("fine", vertex, "out vec4 c;\nvoid main() { c = vec4(1.0); }\n", &error))
      << error;
  EXPECT_NE(program.id(), 0u);
}

}  // namespace
}  // namespace gs::rendertest
