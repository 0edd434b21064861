// The show's sounds on the shipped levels, read from the trace: the music from the start, a tap
// for the tap to start, one chime per right pick (not one per frame of the wiggle the motor
// buzzes through), a buzz for a wrong one, the hiss while the can sprays, an arpeggio per
// finished stage, the fanfare or the sting with the end panel, coins with the burst. The sound
// switch silences all of it at once, and the next start remembers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/art/speaker_icon.h"
#include "content/autoplay/autoplay_bot.h"
#include "framework/data_helper.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "game/tools/spray_manager.h"
#include "platform/audio/audio.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/object.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/image.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ShowSound : public GameTest {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : Events("sound")) out.push_back(e["name"].get<std::string>());
    return out;
  }
  int CountOf(const std::string& name) const {
    const auto names = Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Frames of EVENT whose FIELD is VALUE.
  template <class V>
  std::vector<long long> FramesOf(const std::string& event, const std::string& field,
                                  V value) const {
    std::vector<long long> out;
    for (const auto& e : Events(event))
      if (e.contains(field) && e[field] == value) out.push_back(e["frame"].get<long long>());
    return out;
  }
  bool Ended() const { return !FramesOf("state", "state", "Ended").empty(); }
  // The bot plays until PRED holds.
  bool BotPlaysUntil(const std::function<bool()>& pred, double limit) {
    if (!_bot) _bot.emplace(engine());
    return RunUntilTrue(pred, limit,
                        [this](gs::InputState& in, double now) { return _bot->Apply(in, now); });
  }
  void Frame(bool held, glm::vec2 at, bool pressed, bool released) {
    gs::InputState in;
    in.pointerHeld = held;
    in.pointerPressed = pressed;
    in.pointerReleased = released;
    in.pointer = at;
    engine().Frame(in, kFrame);
  }
  void TapAt(const glm::vec4& rect) {
    const glm::vec2 at((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
    Frame(true, at, true, false);
    Frame(false, at, false, true);
  }
  void Tap(const std::string& name) {
    auto rect = gs::LocateObjectOnScreen(engine(), name);
    ASSERT_TRUE(rect.has_value()) << name << " is not on screen";
    TapAt(*rect);
  }
  void Idle(double seconds) {
    const double end = engine().time() + seconds;
    while (engine().time() < end) Frame(false, {0, 0}, false, false);
  }
  bool HudWaitsForTheTap() {
    auto* hud = glam::CanvasController::Instance;
    return hud && hud->tapToStartButton && hud->tapToStartButton->activeInHierarchy() &&
           gs::LocateObjectOnScreen(engine(), "soundButton").has_value();
  }
  std::optional<content::AutoplayBot> _bot;
};

TEST_F(ShowSound, AWonLevelSoundsEachMomentOnce) {
  StartGame();
  quorvel::DataHelper::SetLevelNo(2);  // paints the face, then the body
  ASSERT_TRUE(BotPlaysUntil(
      [] {
        auto* hud = glam::CanvasController::Instance;
        return hud && hud->winButton && hud->winButton->activeInHierarchy();
      },
      60.0));
  const auto names = Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "music");
  EXPECT_EQ(CountOf("music"), 1);
  // Every pick the bot makes is right.
  EXPECT_EQ(CountOf("right_pick"), static_cast<int>(FramesOf("action", "value", 1).size()));
  EXPECT_GT(CountOf("right_pick"), 1);
  EXPECT_LT(CountOf("right_pick") * 10,
            static_cast<int>(FramesOf("haptic", "kind", "MediumImpact").size()))
      << "a chime per frame of the wiggle";
  EXPECT_EQ(CountOf("wrong_pick"), 0);
  // An arpeggio on the frame each stage finishes.
  std::vector<long long> finishes = FramesOf("stage", "phase", "finish");
  EXPECT_EQ(FramesOf("sound", "name", "stage_done"), finishes);
  EXPECT_EQ(finishes.size(), 2u);
  // The fanfare once, after the last stage, with the end panel; no sting.
  const auto win = FramesOf("sound", "name", "win");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_GT(win[0], finishes.back());
  EXPECT_EQ(CountOf("lose"), 0);
  // The tap to start is heard; the brush swished while painting.
  const auto tapped = FramesOf("bot", "what", "tapToStartButton");
  ASSERT_FALSE(tapped.empty());
  const auto taps = FramesOf("sound", "name", "tap");
  ASSERT_FALSE(taps.empty());
  EXPECT_GE(taps.front(), tapped.front());
  EXPECT_GT(CountOf("brush"), 3);
  // Swishes come a few times a second at most.
  long long previous = -1000;
  for (long long f : FramesOf("sound", "name", "brush")) {
    EXPECT_GE(f - previous, 13) << "swishes " << (f - previous) << " frames apart";
    previous = f;
  }
  // The bot collects: the burst rings with the tap, and again as the icons land.
  ASSERT_TRUE(BotPlaysUntil([this] { return CountOf("coin") >= 2; }, 5.0));
  const auto coins = FramesOf("sound", "name", "coin");
  EXPECT_EQ(std::count(taps.begin(), taps.end(), coins[0]), 1) << "the burst is not the tap's";
  EXPECT_GT(coins[1], coins[0]);
  EXPECT_EQ(log().Count(gs::LogLevel::Error), 0);
}

TEST_F(ShowSound, ALostShowEndsWithTheSting) {
  StartGame();
  ASSERT_TRUE(BotPlaysUntil(
      [] {
        auto* hud = glam::CanvasController::Instance;
        if (hud && hud->Win) hud->Win = false;  // what the developer key F does
        return hud && hud->loseButton && hud->loseButton->activeInHierarchy();
      },
      60.0));
  EXPECT_EQ(CountOf("lose"), 1);
  EXPECT_EQ(CountOf("win"), 0);
}

TEST_F(ShowSound, AWrongCanBuzzesAndTheRightOneHissesWhileItSprays) {
  StartGame();
  quorvel::DataHelper::SetLevelNo(10);  // opens with a spray stage
  ASSERT_TRUE(BotPlaysUntil(
      [] {
        auto* sm = glam::SprayManager::Instance;
        auto* ge = glam::GameEngine::Instance;
        return sm && sm->Selection && ge && !ge->OnBrushAnimation() && ge->OrderTextParent() &&
               ge->OrderTextParent()->activeSelf();
      },
      60.0));
  auto* ge = glam::GameEngine::Instance;
  auto* sm = glam::SprayManager::Instance;
  const std::string order(glam::NameOf(ge->CurrentStage().sprayColor));
  std::optional<glm::vec4> wrong;
  for (const char* name : {"Red", "Green", "Blue"})
    if (gs::Object* can = sm->gameObject().FindChild(name); can && name != order && !wrong)
      wrong = gs::ScreenRectOfObject(*can);
  ASSERT_TRUE(wrong.has_value());
  const long long before = engine().frameCount();
  TapAt(*wrong);
  Idle(1.6);
  const auto buzz = FramesOf("sound", "name", "wrong_pick");
  ASSERT_EQ(buzz.size(), 1u);
  EXPECT_NEAR(static_cast<double>(buzz[0] - before), 0.5 / kFrame, 3.0) << "with the shake";
  EXPECT_EQ(CountOf("right_pick"), 0);
  // The bot picks the right can and sprays: one hiss a stroke, stopped when the stage ends.
  ASSERT_TRUE(
      BotPlaysUntil([this] { return !FramesOf("stage", "phase", "finish").empty(); }, 60.0));
  EXPECT_EQ(CountOf("right_pick"), 1);
  EXPECT_GE(CountOf("spray"), 1);
  EXPECT_LT(CountOf("spray"), 30) << "the hiss restarts every frame";
  EXPECT_FALSE(gs::Audio::Looping(gs::Sound::Spray));
}

TEST_F(ShowSound, TheSoundSwitchSilencesTheShowAndTheNextStartRemembersIt) {
  StartGame();
  ASSERT_TRUE(RunUntilTrue([this] { return HudWaitsForTheTap(); }, 20.0, nullptr));
  auto icon = [this] {
    gs::Object* o = engine().Find("soundButtonIcon");
    return o ? o->GetComponent<gs::Image>() : nullptr;
  };
  ASSERT_NE(icon(), nullptr);
  EXPECT_EQ(icon()->sprite, content::art::SpeakerIcon(false));
  EXPECT_EQ(Names(), std::vector<std::string>{"music"});

  // Off: silence at once, stored, the speaker crossed out; the muting tap itself is not heard.
  Tap("soundButton");
  EXPECT_TRUE(gs::Audio::Muted());
  EXPECT_EQ(gs::StoredSettings::GetInt("SoundMuted"), 1);
  EXPECT_EQ(icon()->sprite, content::art::SpeakerIcon(true));
  EXPECT_EQ(Names(), std::vector<std::string>{"music"});
  // On again: the music comes back and the switch's tap is heard.
  Tap("soundButton");
  EXPECT_EQ(gs::StoredSettings::GetInt("SoundMuted", -1), 0);
  EXPECT_EQ(icon()->sprite, content::art::SpeakerIcon(false));
  EXPECT_EQ(Names(), (std::vector<std::string>{"music", "music", "tap"}));
  Tap("soundButton");
  ASSERT_TRUE(gs::Audio::Muted());

  // A whole stage played muted makes no sound at all.
  const std::size_t heard = Names().size();
  ASSERT_TRUE(
      BotPlaysUntil([this] { return !FramesOf("stage", "phase", "finish").empty(); }, 60.0));
  EXPECT_EQ(Names().size(), heard);

  // The next start is muted from its first frame.
  Restart();
  _bot.reset();
  ASSERT_TRUE(RunUntilTrue([this] { return HudWaitsForTheTap(); }, 20.0, nullptr));
  EXPECT_TRUE(gs::Audio::Muted());
  ASSERT_NE(icon(), nullptr);
  EXPECT_EQ(icon()->sprite, content::art::SpeakerIcon(true));
  ASSERT_TRUE(
      BotPlaysUntil([this] { return !FramesOf("stage", "phase", "finish").empty(); }, 60.0));
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace scenario
