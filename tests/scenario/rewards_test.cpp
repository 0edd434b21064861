// Currency rewards on the shipped level scene: what a collection pays and how many coins burst
// out (single and doubled, capped), where they go, that the total is stored under "Gold" once and
// for good (even when the count-up is cut short by leaving the level), the gem look, an empty
// collection, a total left by an earlier run, and a won show played through the real input:
// the collect controls on the end panel, clear of NEXT, then NEXT to the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "game/hud/canvas_controller.h"
#include "game/hud/scale_up_down.h"
#include "game/show/game_engine.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr double kStep = 1.0 / 60.0;
const glm::vec2 kFinger(200.0f, 420.0f);  // screen pixels (540 x 960)

// The shipped first level, loaded and waiting for the tap to start.
class Rewards : public GameTest {
 protected:
  void StartLevel() {
    StartGame();
    ASSERT_TRUE(
        RunUntilTrue([] { return glam::CanvasController::Instance && glam::GameEngine::Instance; },
                     10.0, nullptr));
    RunFor(0.1);
    hud = glam::CanvasController::Instance;
    startTotal = hud->CountTotal();
  }
  void RunFor(double seconds, glm::vec2 pointer = kFinger) {
    RunUntil(engine().time() + seconds, [pointer](gs::InputState& input, double) {
      input.pointer = pointer;
      return true;
    });
  }
  // The flying icons of a burst: the HUD's children made from a template, in creation order.
  std::vector<gs::Object*> Icons(const std::string& name = "goldIcon") const {
    std::vector<gs::Object*> out;
    for (gs::Object* child : hud->gameObject().children())
      if (child->name() == name && !child->IsDestroyed()) out.push_back(child);
    return out;
  }
  // "Gold" as a new run would read it from the data folder.
  nlohmann::json SettingsFile() const {
    std::ifstream in(DataDir() + "/settings.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string TotalLabel() const { return hud->totalValueText->text(); }

  glam::CanvasController* hud = nullptr;
  int startTotal = 0;
};

struct CollectCase {
  std::string name;
  int earned;      // GoldCollectedThisLevel before the collection
  bool doubled;    // the double-collect control instead of the single one
  int icons;       // coins that burst out
  int totalAdded;  // what the total rises by
};

void PrintTo(const CollectCase& c, std::ostream* os) {
  *os << c.name;
}

class Collecting : public Rewards, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collecting, BurstsARingOfCoinsAndAddsTheAmountToTheStoredTotalOnce) {
  const CollectCase& c = GetParam();
  StartLevel();
  hud->GoldCollectedThisLevel(c.earned);
  EXPECT_EQ(hud->countText->text(), std::to_string(c.earned));
  RunFor(kStep);  // the finger rests at kFinger
  if (c.doubled)
    hud->DoubleCollectButtonTapped();
  else
    hud->CollectButtonTapped();

  // The ring: every coin at the finger, turned (360 / n) x i degrees about the screen's axis.
  std::vector<gs::Object*> icons = Icons();
  ASSERT_EQ(static_cast<int>(icons.size()), c.icons);
  for (int i = 0; i < c.icons; ++i) {
    const gs::Transform& t = icons[static_cast<std::size_t>(i)]->transform();
    EXPECT_NEAR(t.position().x, kFinger.x, 1e-3) << "icon " << i;
    EXPECT_NEAR(t.position().y, kFinger.y, 1e-3) << "icon " << i;
    const glm::quat q = t.rotation();
    float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
    if (degrees < -1e-3f) degrees += 360.0f;
    EXPECT_NEAR(std::abs(q.x) + std::abs(q.y), 0.0f, 1e-5) << "icon " << i;
    EXPECT_NEAR(degrees, 360.0f / static_cast<float>(c.icons) * static_cast<float>(i), 1e-2)
        << "icon " << i;
  }
  EXPECT_EQ(hud->countText->text(), std::to_string(c.earned)) << "the label keeps the single sum";

  // 0.25 s later each coin sits 100 px out along its direction, nudged along the diagonal by a
  // whole number from -25 to 24.
  std::vector<std::weak_ptr<gs::Object>> alive;
  for (gs::Object* icon : icons) alive.push_back(icon->Weak());
  RunFor(0.25);
  for (int i = 0; i < c.icons; ++i) {
    const float a = glm::radians(360.0f / static_cast<float>(c.icons) * static_cast<float>(i));
    const glm::vec2 ring = kFinger + 100.0f * glm::vec2(-std::sin(a), std::cos(a));
    const glm::vec3 p = icons[static_cast<std::size_t>(i)]->transform().position();
    const float kx = p.x - ring.x, ky = p.y - ring.y;
    EXPECT_NEAR(kx, ky, 1e-2) << "icon " << i;
    EXPECT_NEAR(kx, std::round(kx), 1e-2) << "icon " << i;
    EXPECT_GE(kx, -25.01f) << "icon " << i;
    EXPECT_LE(kx, 24.01f) << "icon " << i;
  }

  // They wobble until 0.5 s and land in the total display at 1 s; the count-up ends at 1.5 s.
  RunFor(0.8);
  for (const auto& w : alive) EXPECT_TRUE(w.expired()) << "a landed coin is destroyed";
  RunFor(0.5);
  const int expected = startTotal + c.totalAdded;
  EXPECT_EQ(hud->CountTotal(), expected);
  EXPECT_EQ(TotalLabel(), std::to_string(expected));
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), expected);
  EXPECT_EQ(SettingsFile().value("Gold", -1), expected);
  auto golds = Events("gold");
  ASSERT_FALSE(golds.empty());
  for (const auto& g : golds) EXPECT_EQ(g["total"], expected) << "only the final total is stored";
  EXPECT_TRUE(hud->GoldCollected());
}

INSTANTIATE_TEST_SUITE_P(CurrencyTable, Collecting,
                         ::testing::Values(CollectCase{"SevenSingle", 7, false, 7, 7},
                                           CollectCase{"TenSingleIsNotCapped", 10, false, 10, 10},
                                           CollectCase{"TwentyFiveSingle", 25, false, 10, 25},
                                           CollectCase{"EightDoubled", 8, true, 16, 16},
                                           CollectCase{"TenDoubledIsNotCapped", 10, true, 20, 20},
                                           CollectCase{"TwentyFiveDoubled", 25, true, 20, 50}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Rewards, ASecondCollectionOfEitherKindDoesNothing) {
  StartLevel();
  hud->GoldCollectedThisLevel(8);
  RunFor(kStep);
  hud->CollectButtonTapped();
  // The controls bind by name too.
  EXPECT_TRUE(hud->CallMethod("DoubleCollectButtonTapped"));
  EXPECT_TRUE(hud->CallMethod("CollectButtonTapped"));
  EXPECT_EQ(Icons().size(), 8u);
  EXPECT_EQ(hud->CountLevel(), 8) << "the double did not double";
  RunFor(2.0);
  EXPECT_EQ(hud->CountTotal(), startTotal + 8);
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), startTotal + 8);
}

TEST_F(Rewards, NothingEarnedSpawnsNothingStoresNothingAndStillUsesTheCollection) {
  StartLevel();
  RunFor(kStep);
  hud->CollectButtonTapped();
  EXPECT_TRUE(Icons().empty());
  EXPECT_TRUE(hud->GoldCollected());
  hud->GoldCollectedThisLevel(5);
  hud->DoubleCollectButtonTapped();
  EXPECT_TRUE(Icons().empty());
  RunFor(2.0);
  EXPECT_TRUE(Events("gold").empty());
  EXPECT_FALSE(gs::StoredSettings::HasKey("Gold"));
  EXPECT_EQ(hud->CountTotal(), 0);
}

TEST_F(Rewards, TheGemLookBurstsGemsThatFlyToTheGemTotalAndStillStoresGold) {
  StartLevel();
  EXPECT_TRUE(hud->CallMethod("ChangeToGem"));
  EXPECT_TRUE(hud->gemStat->activeSelf());
  EXPECT_FALSE(hud->goldStat->activeSelf());
  // The two displays share a place on screen; move the gem one away to tell them apart.
  hud->gemStat->transform().SetPosition(hud->goldStat->transform().position() +
                                        glm::vec3(0, -400, 0));
  const glm::vec3 gemAt = hud->gemStat->transform().position();
  hud->GoldCollectedThisLevel(6);
  RunFor(kStep);
  hud->CollectButtonTapped();
  EXPECT_TRUE(Icons("goldIcon").empty());
  std::vector<gs::Object*> gems = Icons("gemIcon");
  ASSERT_EQ(gems.size(), 6u);
  std::vector<std::weak_ptr<gs::Object>> alive;
  for (gs::Object* g : gems) alive.push_back(g->Weak());
  // One frame before landing (in-cubic: 90% of the way) every gem is close to the gem total.
  RunFor(1.0 - 2 * kStep);
  for (const auto& w : alive) {
    auto gem = w.lock();
    ASSERT_TRUE(gem);
    EXPECT_LT(glm::distance(gem->transform().position(), gemAt), 70.0f);
  }
  RunFor(1.0);
  for (const auto& w : alive) EXPECT_TRUE(w.expired());
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), startTotal + 6);
  const nlohmann::json file = SettingsFile();
  EXPECT_EQ(file.value("Gold", -1), startTotal + 6);
  EXPECT_EQ(file.size(), 1u) << "the same key whichever look is on";

  // And back: the templates' own flags and the displays switch with the look.
  EXPECT_TRUE(hud->CallMethod("ChangeToGold"));
  EXPECT_FALSE(hud->gemIcon->gameObject().activeSelf());
  EXPECT_FALSE(hud->gemStat->activeSelf());
  EXPECT_TRUE(hud->goldIcon->gameObject().activeSelf());
  EXPECT_TRUE(hud->goldStat->activeSelf());
}

TEST_F(Rewards, LeavingTheLevelDuringTheCountUpStoresTheFullTotal) {
  StartLevel();
  hud->GoldCollectedThisLevel(7);
  RunFor(kStep);
  hud->CollectButtonTapped();
  RunFor(1.2);  // landed at 1 s, counting up until 1.5 s
  ASSERT_GT(hud->CountTotal(), startTotal);
  ASSERT_LT(hud->CountTotal(), startTotal + 7) << "the count-up should still run";
  hud->NextButtonTapped();  // kills every tween
  EXPECT_EQ(hud->CountTotal(), startTotal + 7);
  EXPECT_EQ(SettingsFile().value("Gold", -1), startTotal + 7);
  EXPECT_EQ(Events("gold").back()["total"], startTotal + 7);
}

// A player who closes the game while the coins still fly keeps them: the collection is on disk
// the moment it is tapped, while the display has yet to count up.
TEST_F(Rewards, ACollectionIsStoredTheMomentItIsTapped) {
  StartLevel();
  hud->GoldCollectedThisLevel(7);
  RunFor(kStep);
  hud->CollectButtonTapped();
  EXPECT_EQ(hud->CountTotal(), startTotal) << "the total display has not counted up yet";
  EXPECT_EQ(SettingsFile().value("Gold", -1), startTotal + 7);
  gs::StoredSettings::Reload();  // what the next run reads
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), startTotal + 7);
  RunFor(2.0);
  EXPECT_EQ(hud->CountTotal(), startTotal + 7);
  EXPECT_EQ(SettingsFile().value("Gold", -1), startTotal + 7) << "credited once";
}

// Leaving the level at any moment of a collection credits it once: while the coins still wobble
// (before their flight has started), and while they fly.
TEST_F(Rewards, LeavingTheLevelBeforeTheCoinsLandStoresTheFullTotal) {
  for (double leaveAfter : {0.1, 0.7}) {
    SCOPED_TRACE("leaving " + std::to_string(leaveAfter) + " s after the tap");
    StartLevel();
    hud->GoldCollectedThisLevel(12);
    RunFor(kStep);
    const int before = hud->CountTotal();
    hud->DoubleCollectButtonTapped();
    RunFor(leaveAfter);
    ASSERT_EQ(hud->CountTotal(), before);
    hud->NextButtonTapped();
    EXPECT_EQ(hud->CountTotal(), before + 24);
    EXPECT_EQ(SettingsFile().value("Gold", -1), before + 24);
    RunFor(3.0);
    EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), before + 24) << "credited once, not per icon";
    TearDown();
    SetUp();
  }
}

TEST_F(Rewards, ATotalLeftByAnEarlierRunIsShownAndCountedOn) {
  // What an earlier run left in the data folder.
  { std::ofstream(DataDir() + "/settings.json") << R"({"Gold": 345})"; }
  gs::StoredSettings::Reload();
  StartLevel();
  EXPECT_EQ(hud->CountTotal(), 345);
  EXPECT_EQ(TotalLabel(), "345");
  // Before the show the player sees what they have; the show then takes the top of the screen.
  EXPECT_TRUE(gs::LocateObjectOnScreen(engine(), "totalValueText")) << "the total is not shown";
  const auto tap = gs::LocateObjectOnScreen(engine(), "tapToStartButton");
  ASSERT_TRUE(tap);
  const glm::vec2 at((tap->x + tap->z) * 0.5f, (tap->y + tap->w) * 0.5f);
  int frame = 0;
  RunUntil(engine().time() + 3 * kStep, [&](gs::InputState& input, double) {
    input.pointer = at;
    input.pointerPressed = input.pointerHeld = frame == 0;
    input.pointerReleased = frame == 1;
    ++frame;
    return true;
  });
  EXPECT_FALSE(gs::LocateObjectOnScreen(engine(), "totalValueText")) << "hidden during the show";
  hud->GoldCollectedThisLevel(7);
  RunFor(kStep);
  hud->CollectButtonTapped();
  RunFor(2.0);
  EXPECT_EQ(TotalLabel(), "352");
  gs::StoredSettings::Reload();  // as the next run would read it
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), 352);
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// A won show through the real input: the bot plays until the end panel opens, then the test's
// own finger taps the collect control and NEXT.
TEST_F(Rewards, AWonShowOffersItsCoinsBesideNextAndNextStillLeadsOn) {
  StartLevel();
  content::AutoplayBot bot(engine());
  ASSERT_TRUE(RunUntilTrue([this] { return hud->endPanel->activeInHierarchy(); }, 60.0,
                           [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  int grades = 0;
  for (const auto& s : Events("stage"))
    if (s["phase"] == "finish") grades += s["grade"].get<int>();
  const int earned = 10 * grades + 20;  // 10 a grade point, 20 for the win
  EXPECT_EQ(hud->CountLevel(), earned);
  EXPECT_EQ(hud->countText->text(), std::to_string(earned));
  ASSERT_TRUE(RunUntilTrue([this] { return hud->winButton->activeInHierarchy(); }, 2.0, nullptr));
  RunFor(0.1);

  // Everything on the panel is on screen and NEXT is clear of the rewards and the numbers.
  const char* shown[] = {"collectButton", "doubleCollectButton", "rewardBadge",   "walletBadge",
                         "winButton",     "subEndCount",         "donateEndCount"};
  for (const char* name : shown)
    ASSERT_TRUE(gs::LocateObjectOnScreen(engine(), name)) << name << " is not on screen";
  auto rect = [this](const char* name) { return *gs::LocateObjectOnScreen(engine(), name); };
  for (const char* other :
       {"collectButton", "doubleCollectButton", "rewardBadge", "walletBadge", "donateEndCount"})
    EXPECT_FALSE(Overlap(rect("winButton"), rect(other))) << "NEXT and " << other;
  for (const char* other : {"subEndCount", "donateEndCount", "walletBadge"}) {
    EXPECT_FALSE(Overlap(rect("rewardBadge"), rect(other))) << "rewards and " << other;
    EXPECT_FALSE(Overlap(rect("collectButton"), rect(other))) << "collect and " << other;
  }
  EXPECT_FALSE(Overlap(rect("collectButton"), rect("doubleCollectButton")));
  // The controls breathe for as long as they are up.
  for (const char* name : {"collectButton", "doubleCollectButton", "winButton"}) {
    auto* breath = engine().Find(name)->GetComponent<glam::ScaleUpDown>();
    ASSERT_NE(breath, nullptr) << name;
    EXPECT_LT(breath->numberOfLoops, 0) << name;
  }

  // Tap collect with a real finger: the coins burst from the tap and land in the total.
  const glm::vec4 c = rect("collectButton");
  const glm::vec2 tap((c.x + c.z) * 0.5f, (c.y + c.w) * 0.5f);
  bool pressed = false;
  RunUntil(engine().time() + 2 * kStep, [&](gs::InputState& in, double) {
    in.pointer = tap;
    in.pointerPressed = !pressed;
    in.pointerHeld = !pressed;
    in.pointerReleased = pressed;
    pressed = true;
    return true;
  });
  EXPECT_TRUE(hud->GoldCollected());
  EXPECT_FALSE(gs::LocateObjectOnScreen(engine(), "collectButton")) << "used controls go away";
  RunFor(2.0, tap);
  EXPECT_EQ(TotalLabel(), std::to_string(earned));
  EXPECT_EQ(SettingsFile().value("Gold", -1), earned);

  // NEXT still leads to the next level, whose HUD starts from the stored total.
  const glm::vec4 n = rect("winButton");
  const glm::vec2 next((n.x + n.z) * 0.5f, (n.y + n.w) * 0.5f);
  pressed = false;
  RunUntil(engine().time() + 2 * kStep, [&](gs::InputState& in, double) {
    in.pointer = next;
    in.pointerPressed = !pressed;
    in.pointerHeld = !pressed;
    in.pointerReleased = pressed;
    pressed = true;
    return true;
  });
  // The old HUD goes with its scene before the next is built (the loading screen comes between),
  // so the next level is known by its Loaded state, not by a HUD at another address.
  ASSERT_TRUE(RunUntilTrue(
      [this] {
        for (const auto& s : Events("state"))
          if (s["state"] == "Loaded" && s["levelNo"] == 2)
            return glam::CanvasController::Instance != nullptr;
        return false;
      },
      10.0, nullptr));
  RunFor(0.2);
  EXPECT_EQ(glam::CanvasController::Instance->CountTotal(), earned);
  EXPECT_EQ(glam::CanvasController::Instance->totalValueText->text(), std::to_string(earned));
  EXPECT_EQ(PlayerFile()["gameData"]["level"], 2);
  EXPECT_EQ(log().Count(gs::LogLevel::Error) + log().Count(gs::LogLevel::Warning), 0);
}

TEST_F(Rewards, ALostShowOffersNoCoinsAndEarnsNoWinBonus) {
  StartLevel();
  hud->Win = false;  // what the developer key F does
  content::AutoplayBot bot(engine());
  ASSERT_TRUE(RunUntilTrue([this] { return hud->loseButton->activeInHierarchy(); }, 60.0,
                           [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  int grades = 0;
  for (const auto& s : Events("stage"))
    if (s["phase"] == "finish") grades += s["grade"].get<int>();
  EXPECT_EQ(hud->CountLevel(), 10 * grades);
  for (const char* name : {"collectButton", "doubleCollectButton", "rewardBadge"})
    EXPECT_FALSE(gs::LocateObjectOnScreen(engine(), name)) << name;
  EXPECT_TRUE(gs::LocateObjectOnScreen(engine(), "walletBadge"));
  EXPECT_TRUE(gs::LocateObjectOnScreen(engine(), "loseButton"));
}

// The bot collects every won show (the double on odd levels, the single on even ones) and waits
// for the coins to land before it taps NEXT.
TEST_F(Rewards, TheBotCollectsEachWinAndWaitsForTheCoinsBeforeNext) {
  StartLevel();
  content::AutoplayBot bot(engine());
  RunUntil(70.0, [&](gs::InputState& in, double now) { return bot.Apply(in, now); });
  std::vector<nlohmann::ordered_json> collects, nexts;
  for (const auto& b : Events("bot")) {
    if (b["do"] != "tap") continue;
    const std::string what = b["what"];
    if (what == "collectButton" || what == "doubleCollectButton") collects.push_back(b);
    if (what == "winButton") nexts.push_back(b);
  }
  ASSERT_GE(nexts.size(), 3u);
  ASSERT_GE(collects.size(), nexts.size());
  for (std::size_t i = 0; i < nexts.size(); ++i) {
    EXPECT_EQ(collects[i]["what"], i % 2 == 0 ? "doubleCollectButton" : "collectButton");
    EXPECT_GE(nexts[i]["t"].get<double>() - collects[i]["t"].get<double>(), 1.5 - 1e-6);
    if (i + 1 < nexts.size()) {
      EXPECT_GT(collects[i + 1]["t"].get<double>(), nexts[i]["t"].get<double>());
    }
  }
  // Every collection reached the stored total before the level was left.
  const int stored = SettingsFile().value("Gold", -1);
  EXPECT_GT(stored, 0);
  EXPECT_EQ(Events("gold").back()["total"], stored);
  EXPECT_EQ(gs::StoredSettings::GetInt("Gold"), stored);
}

}  // namespace
}  // namespace scenario
