// The showcase scene rendered offscreen: it builds, draws every layer (meshes, billboards,
// interface), looks as designed at a few known places, and renders the same picture every run.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/showcase/showcase.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/backend/offscreen/offscreen.h"
#include "platform/ui/rect_transform.h"
#include "render_fixture.h"

namespace gs::rendertest {
namespace {

constexpr int kShotWidth = 540;
constexpr int kShotHeight = 960;

struct ShowcaseRun {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<OffscreenTarget> target;
  std::vector<std::uint8_t> pixels;

  Pixel At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * kShotWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // The pixel at (FX, FY) of the named interface element's screen rectangle (0..1 each way).
  Pixel AtElement(const char* name, float fx = 0.5f, float fy = 0.5f) const {
    Object* o = engine->Find(name);
    glm::vec4 r;
    if (!o || !ScreenRectOf(*o, r)) return {-1, -1, -1, -1};
    return At(static_cast<int>(r.x + (r.z - r.x) * fx), static_cast<int>(r.y + (r.w - r.y) * fy));
  }
};

class ShowcaseRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::MuteStderr(true);
    if (!SceneManager::IsRegistered("showcase")) content::RegisterShowcaseScene();
    std::filesystem::create_directories(GS_TEST_TMP);
  }
  void TearDown() override { Log::MuteStderr(false); }

  // Runs the showcase to game time SECONDS and renders that frame.
  ShowcaseRun RunTo(double seconds) {
    ShowcaseRun run;
    run.engine = std::make_unique<Engine>(EngineConfig{1, kShotWidth, kShotHeight});
    std::string error;
    run.target = OffscreenTarget::Create(kShotWidth, kShotHeight, &error);
    if (!run.target) return run;
    EXPECT_TRUE(run.engine->scenes().LoadScene("showcase"));
    while (run.engine->frameCount() == 0 || run.engine->time() + kStep <= seconds + 1e-9)
      run.engine->Frame({}, kStep);
    run.target->Render(*run.engine);
    EXPECT_TRUE(run.target->ReadPixels(run.pixels));
    return run;
  }
};

TEST_F(ShowcaseRenderTest, DrawsEveryLayerAndLooksAsDesigned) {
  ShowcaseRun run = RunTo(1.0);
  if (!run.target) GTEST_SKIP() << "EGL offscreen rendering is unavailable here";
  std::string error;
  EXPECT_TRUE(run.target->WritePng(std::string(GS_TEST_TMP) + "/showcase_1s.png", &error)) << error;

  const RenderStats& stats = run.target->renderer().stats();
  EXPECT_GE(stats.meshDraws, 6);
  EXPECT_GT(stats.billboards, 0) << "sparkles around the head";
  EXPECT_GT(stats.uiQuads, 100) << "panels, labels' glyphs and particles";

  // The live badge is red, the hearts button pink.
  EXPECT_PRED3(Near, run.AtElement("liveBadge", 0.1f, 0.5f), (Pixel{247, 64, 107}), 6)
      << run.AtElement("liveBadge", 0.1f, 0.5f);
  Pixel button = run.AtElement("heartsButton", 0.12f, 0.5f);
  EXPECT_PRED3(Near, button, (Pixel{255, 115, 168}), 6) << button;
  // The skin of the head is warm and light.
  glm::vec3 onCheek = Camera::main()->WorldToScreenPoint({-0.35f, 0.2f, -0.85f});
  Pixel cheek = run.At(static_cast<int>(onCheek.x), static_cast<int>(onCheek.y));
  EXPECT_GT(cheek.r, 200) << cheek;
  EXPECT_GT(cheek.r, cheek.b + 25) << cheek;
}

TEST_F(ShowcaseRenderTest, RendersTheSamePictureEveryRunAndTheCamerasTakeTurns) {
  ShowcaseRun a = RunTo(2.0);
  if (!a.target) GTEST_SKIP() << "EGL offscreen rendering is unavailable here";
  ShowcaseRun b = RunTo(2.0);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
  EXPECT_LE(worst, 1);

  // After the turn of the close camera (live at 3.5 s, blended in by 5.1 s) the head fills more.
  ShowcaseRun close = RunTo(6.0);
  std::string error;
  EXPECT_TRUE(close.target->WritePng(std::string(GS_TEST_TMP) + "/showcase_6s.png", &error))
      << error;
  auto skinPixels = [](const ShowcaseRun& run) {
    int n = 0;
    for (int y = 0; y < kShotHeight; y += 4)
      for (int x = 0; x < kShotWidth; x += 4) {
        Pixel p = run.At(x, y);
        n += p.r > 220 && p.g > 170 && p.g < 225 && p.b > 140 && p.b < 205;
      }
    return n;
  };
  EXPECT_GT(skinPixels(close), skinPixels(a) * 1.5) << skinPixels(close) << " vs " << skinPixels(a);
}

}  // namespace
}  // namespace gs::rendertest
