// The stand-in scenes of the framework tests.
#include "tests/framework/stub_scenes.h"

#include <stdexcept>

#include "framework/game.h"
#include "framework/orvanta_sdk_handler.h"
#include "framework/scenes/loading_screen.h"
#include "framework/scenes/scene_handler.h"
#include "framework/scenes/splash_timeline.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace fwtest {
namespace {

// The splash scene's timeline: calls the splash timeline's two operations at set times.
class StubSplashSequence : public gs::Behaviour<StubSplashSequence> {
 public:
  // BuildSplash sets this right after adding the component; Start uses it without a null check, so
  // it must be set before Start runs.
  quorvel::SplashTimeline* timeline = nullptr;

 protected:
  void Start() override {
    timeline->Invoke("LoadLevel", Config().loadLevelAt);
    timeline->Invoke("ActivateLevel", Config().activateLevelAt);
  }
};

class StubLevel : public gs::Behaviour<StubLevel> {
 public:
  std::string sceneName;

 protected:
  // BuildLevel assigns sceneName only after AddComponent has returned, so this counts on Awake
  // coming later than that; an earlier Awake would record an empty name.
  void Awake() override { WokenLevels().push_back(sceneName); }
};

// The first tap starts the level, the second ends it with the configured result.
class StubHud : public gs::Behaviour<StubHud> {
 protected:
  void Update() override {
    if (!gs::Input::GetPointerDown(0) || _ended) return;
    if (!_started) {
      _started = true;
      quorvel::Game::Start();
      // Returning here keeps one tap from both starting and ending the level in the same frame.
      return;
    }
    _ended = true;
    quorvel::Game::End(Config().endResult);
    if (Config().loadNextAfterEnd) quorvel::SceneHandler::LoadLevel(false);
  }

 private:
  bool _started = false;
  bool _ended = false;
};

// A coroutine: name and steps are taken by value so that they live in its frame across the yields,
// after the registered lambda that passed them has returned.
gs::SceneBuild BuildLevel(std::string name, std::vector<float> steps, bool failInSecondStep) {
  int step = 0;
  for (float p : steps) {
    if (failInSecondStep && step == 1) throw std::runtime_error("the level art is missing");
    co_yield p;
    ++step;
  }
  // Reached when steps holds fewer than two values. Broken passes {0.5f}: the loop yields 0.5,
  // step becomes 1, the loop ends and this throw fires, before any object is created.
  if (failInSecondStep) throw std::runtime_error("the level art is missing");
  auto& engine = gs::Engine::Current();
  auto& level = engine.CreateObject("Level");
  level.AddComponent<StubLevel>().sceneName = name;
  engine.CreateObject("Stub HUD").AddComponent<StubHud>();
}

void BuildSplash() {
  auto& engine = gs::Engine::Current();
  engine.CreateObject("OrvantaSDK").AddComponent<quorvel::OrvantaSDKHandler>();
  auto& splash = engine.CreateObject("Splash Timeline");
  auto& timeline = splash.AddComponent<quorvel::SplashTimeline>();
  splash.AddComponent<StubSplashSequence>().timeline = &timeline;
}

void BuildLoading() {
  auto& engine = gs::Engine::Current();
  auto& root = engine.CreateObject("Loading Screen");
  auto& screen = root.AddComponent<quorvel::LoadingScreen>();
  screen.slider = &engine.CreateObject("slider", &root).AddComponent<gs::Slider>();
  screen.text = &engine.CreateObject("text", &root).AddComponent<gs::Text>();
}
}  // namespace

StubConfig& Config() {
  static StubConfig config;
  return config;
}

std::vector<std::string>& WokenLevels() {
  static std::vector<std::string> woken;
  return woken;
}

void RegisterStubScenes() {
  gs::SceneManager::Register("Splash", gs::SceneManager::SimpleBuilder(BuildSplash));
  gs::SceneManager::Register("Loading", gs::SceneManager::SimpleBuilder(BuildLoading));
  // The lambda copies the pointer, not the text; that holds up after the loop because the names
  // are string literals, which live as long as the program.
  for (const char* name : {"Tutorial1", "Tutorial2", "Level1", "Level2", "Level3", "Level4"})
    gs::SceneManager::Register(name, [name] { return BuildLevel(name, {0.5f}, false); });
  gs::SceneManager::Register("Thirds", [] { return BuildLevel("Thirds", {0.333f}, false); });
  gs::SceneManager::Register("Broken", [] { return BuildLevel("Broken", {0.5f}, true); });
}

void ResetStubScenes() {
  // The config and the woken list are function-local statics that outlive a test, so what one test
  // sets reaches the next unless this runs between them. Registered scenes are left alone.
  Config() = StubConfig{};
  WokenLevels().clear();
}

}  // namespace fwtest
