// The splash timeline's two calls and the loading screen's slider and label.
#include <gtest/gtest.h>

#include "framework/game.h"
#include "framework/scenes/loading_screen.h"
#include "framework/scenes/scene_handler.h"
#include "framework/scenes/splash_timeline.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/stub_scenes.h"

namespace fwtest {
namespace {

// Covers both ends of the wait for a level. The splash tests set the times of the timeline's two
// calls, load and release, and record the engine time of each Loaded state. The loading screen
// tests send progress through SceneHandler's reporter and read it back from the slider and the
// label.
class SplashTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    quorvel::Game::Init();
    quorvel::Game::LevelData().StateChanged.Subscribe(
        [this](quorvel::LevelState state, const quorvel::LevelData&) {
          if (state == quorvel::LevelState::Loaded) _loadedAt.push_back(_engine->time());
        });
  }
  std::vector<double> _loadedAt;
};

TEST_F(SplashTest, AnEarlyReleaseActivatesTheLevelAsSoonAsItHasLoaded) {
  Config().loadLevelAt = 0.0;
  Config().activateLevelAt = 0.0;  // released before the level scene has loaded
  ASSERT_TRUE(_engine->scenes().LoadScene("Splash"));
  ASSERT_TRUE(RunUntil([&] { return !_loadedAt.empty(); }, 60));
  Frame();
  EXPECT_EQ(_engine->scenes().GetActiveScene().name, "Tutorial1");
  // Both calls are due at 0, so only the load itself takes time; the early release was kept until
  // the level was ready.
  EXPECT_LT(_loadedAt[0], 0.2) << "no later call was needed";
}

TEST_F(SplashTest, TheLevelWaitsOnTheSplashUntilItIsReleased) {
  Config().loadLevelAt = 0.1;
  Config().activateLevelAt = 2.0;
  ASSERT_TRUE(_engine->scenes().LoadScene("Splash"));
  Frames(115);  // up to 1.9 s: loaded long ago, still held back
  EXPECT_TRUE(_loadedAt.empty());
  EXPECT_EQ(_engine->scenes().GetActiveScene().name, "Splash");
  // The release is due about five frames after the 115 already run, well within this limit.
  ASSERT_TRUE(RunUntil([&] { return !_loadedAt.empty(); }, 30));
  EXPECT_NEAR(_loadedAt[0], 2.0 + 1.0 / 60.0, 1e-6) << "released on the frame after the call";
  Frame();
  EXPECT_EQ(_engine->scenes().GetActiveScene().name, "Tutorial1");
}

TEST_F(SplashTest, ReleasingBeforeLoadingOnlyWarns) {
  auto& object = _engine->CreateObject("timeline");
  auto& timeline = object.AddComponent<quorvel::SplashTimeline>();
  // True means that the method name was found, although the call only warned; the unknown name
  // "Play" below gives false.
  EXPECT_TRUE(timeline.CallMethod("ActivateLevel"));
  EXPECT_EQ(_log->Count(gs::LogLevel::Warning), 1);
  EXPECT_FALSE(timeline.CallMethod("Play"));
}

class LoadingScreenTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(_engine->scenes().LoadScene("Loading"));
    _screen = _engine->FindObjectOfType<quorvel::LoadingScreen>();
    // A fatal check here keeps the tests from running with a null _screen, which the helpers below
    // dereference.
    ASSERT_NE(_screen, nullptr);
  }
  // Uses the same reporter as a real level load, so no load has to run.
  void Report(int progress) { quorvel::SceneHandler::LoadingProgress().Report(progress); }
  float SliderValue() const { return _screen->slider->value(); }
  const std::string& Label() const { return _screen->text->text(); }
  quorvel::LoadingScreen* _screen = nullptr;
};

TEST_F(LoadingScreenTest, ShowsTheProgressOnTheSliderAndTheLabel) {
  const std::pair<int, const char*> cases[] = {
      {0, "Loading...0%"}, {42, "Loading...42%"}, {100, "Loading...100%"}};
  for (auto [progress, label] : cases) {
    Report(progress);
    // The slider runs from 0 to 1 while the reports are whole percents: 42 becomes 0.42.
    EXPECT_FLOAT_EQ(SliderValue(), static_cast<float>(progress) / 100.0f);
    EXPECT_EQ(Label(), label);
  }
}

TEST_F(LoadingScreenTest, UsesItsLoadingText) {
  // The text is a prefix, including its trailing space; the number and the percent sign are added
  // after it.
  _screen->loadingText = "Chargement ";
  Report(7);
  EXPECT_EQ(Label(), "Chargement 7%");
}

TEST_F(LoadingScreenTest, ListensOnlyWhileEnabled) {
  Report(10);
  _screen->SetEnabled(false);
  // Dropped while the screen is disabled, so the label stays at 10.
  Report(60);
  EXPECT_EQ(Label(), "Loading...10%");
  // Enabling must subscribe again, or the 70 would be missed as well.
  _screen->SetEnabled(true);
  Report(70);
  EXPECT_EQ(Label(), "Loading...70%");
  EXPECT_FLOAT_EQ(SliderValue(), 0.7f);
}

}  // namespace
}  // namespace fwtest
