// The stream HUD on the shipped levels, played by the autoplay bot and by taps: while the player
// picks a colour, a lens or a can, or paints, no HUD element lies over what the finger works on;
// the side column takes its own taps before the show (none of them starts it) and the heart counts
// its taps; the order card names a repeated colour once with its count; a wrong colour flashes;
// the end panel keeps its confetti behind the card, its numbers clear of their captions and the
// character's face in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/scenes/palette_feedback.h"
#include "framework/data_helper.h"
#include "game/hud/canvas_controller.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/lens_manager.h"
#include "game/tools/palette_manager.h"
#include "game/tools/spray_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/particles.h"
#include "platform/ui/text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr double kStep = 1.0 / 60.0;

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

glm::vec2 Centre(const glm::vec4& r) {
  return {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
}

// What the HUD draws: every active object under it with a visible graphic, by name and screen
// rectangle. The hand that holds the brush or can is part of the tool and is left out.
std::vector<std::pair<std::string, glm::vec4>> DrawnHud(const glam::CanvasController& hud) {
  std::vector<std::pair<std::string, glm::vec4>> out;
  const gs::Object* hand = glam::GameEngine::Instance && glam::GameEngine::Instance->handImage
                               ? &glam::GameEngine::Instance->handImage->gameObject()
                               : nullptr;
  std::function<void(const gs::Object&)> walk = [&](const gs::Object& o) {
    if (!o.activeSelf() || &o == hand) return;
    for (const auto& c : o.components()) {
      auto* g = dynamic_cast<const gs::Graphic*>(c.get());
      if (!g || !g->enabled() || dynamic_cast<const gs::ParticleSystem*>(g)) continue;
      if (auto* t = dynamic_cast<const gs::Text*>(g); t && t->text().empty()) continue;
      if (g->color.a < 0.05f) continue;
      if (auto rect = gs::ScreenRectOfObject(o)) out.emplace_back(o.name(), *rect);
      break;
    }
    for (const gs::Object* child : o.children()) walk(*child);
  };
  walk(hud.gameObject());
  return out;
}

// The objects of the depth-first walk the interface is drawn in: later ones lie on top.
std::vector<const gs::Object*> DrawOrder(const gs::Object& root) {
  std::vector<const gs::Object*> out;
  std::function<void(const gs::Object&)> walk = [&](const gs::Object& o) {
    out.push_back(&o);
    for (const gs::Object* child : o.children()) walk(*child);
  };
  walk(root);
  return out;
}

class HudLayout : public GameTest {
 protected:
  void StartLevel(int levelNo = 1) {
    StartGame();
    if (levelNo > 1) quorvel::DataHelper::SetLevelNo(levelNo);
    ASSERT_TRUE(RunUntilTrue(
        [levelNo] {
          auto* ge = glam::GameEngine::Instance;
          return glam::CanvasController::Instance && ge && ge->CurrentLevelIndex() == levelNo - 1;
        },
        10.0, nullptr));
    RunFor(0.2);
    hud = glam::CanvasController::Instance;
  }
  void RunFor(double seconds) {
    RunUntil(engine().time() + seconds, [](gs::InputState&, double) { return true; });
  }
  // A press and a release at POINT, then SETTLE seconds of nothing.
  void Tap(glm::vec2 point, double settle = 0.5) {
    int frame = 0;
    RunUntil(engine().time() + 3 * kStep, [&](gs::InputState& input, double) {
      input.pointer = point;
      input.pointerPressed = input.pointerHeld = frame == 0;
      input.pointerReleased = frame == 1;
      ++frame;
      return true;
    });
    RunFor(settle);
  }
  std::optional<glm::vec4> Locate(const std::string& name) {
    return gs::LocateObjectOnScreen(engine(), name);
  }

  glam::CanvasController* hud = nullptr;
};

bool Live(const glam::GameEngine* ge, int camera) {
  const auto i = static_cast<std::size_t>(camera);
  return ge && i < ge->stageCameras.size() && ge->stageCameras[i] &&
         ge->stageCameras[i]->priority() == glam::kPriorityLive;
}

// The screen rectangles the finger works on right now, by name: the palette colours while the
// palette listens, the paint target while the brush paints, the lenses and the cans while they
// can be chosen or are in view. Empty when the player is not at work.
std::vector<std::pair<std::string, glm::vec4>> PlayRects(gs::Engine& engine, std::string& phase) {
  std::vector<std::pair<std::string, glm::vec4>> out;
  auto add = [&](const std::string& name) {
    if (auto r = gs::LocateObjectOnScreen(engine, name)) out.emplace_back(name, *r);
  };
  phase.clear();
  auto* ge = glam::GameEngine::Instance;
  if (glam::PaletteManager::Instance && glam::PaletteManager::Instance->Active) {
    phase = "palette";
    for (std::string_view n : glam::MemberNames<glam::PaintColorEnum>())
      add("palette/" + std::string(n));
  } else if (ge && ge->CurrentBrush() && ge->CurrentBrush()->Activated() && ge->CurrentDotObj()) {
    phase = "painting";
    if (auto r = gs::ScreenRectOfObject(*ge->CurrentDotObj())) out.emplace_back("paint target", *r);
    // A body stage shows the whole character, the head at the top of the screen under the stream
    // badges; the level pill and the stage bar keep off it.
    if (ge->CurrentStage().stageType == glam::StageTypeEnum::PaintBody && ge->faceRenderer) {
      phase = "painting the body";
      if (auto r = gs::ScreenRectOfObject(ge->faceRenderer->gameObject()))
        out.emplace_back("face", *r);
    }
  } else if ((glam::LensManager::Instance && glam::LensManager::Instance->Selection) ||
             Live(ge, glam::kCamLens)) {
    phase = "lens tray";
    for (std::string_view n : glam::MemberNames<glam::LensEnum>())
      add("lensTray/" + std::string(n));
  } else if ((glam::SprayManager::Instance && glam::SprayManager::Instance->Selection) ||
             Live(ge, glam::kCamSprayHolder)) {
    phase = "spray holder";
    for (std::string_view n : glam::MemberNames<glam::SprayColorEnum>())
      add("sprayHolder/" + std::string(n));
  }
  return out;
}

// Levels 1 to 4 by the bot: face and body painting, a lens tray, a spray holder. Every few frames
// of work, each drawn HUD element is checked against what the finger works on.
TEST_F(HudLayout, NothingOfTheHudLiesOverWhatTheFingerWorksOn) {
  StartGame();
  content::AutoplayBot bot(engine());
  std::set<std::string> covered;
  std::set<std::string> phasesSeen;
  int frame = 0;
  std::string lastPhase;  // the phase as the frame before this one ended
  RunUntil(62.0, [&](gs::InputState& input, double now) {
    const bool more = bot.Apply(input, now);
    if (!glam::CanvasController::Instance) return more;
    std::string phase;
    const auto play = PlayRects(engine(), phase);
    // A phase that began late in the last frame (a stage routine or a delayed call runs after
    // the every-frame hooks) gets the HUD out of its way at the next frame's hooks.
    const bool settled = phase == lastPhase;
    lastPhase = phase;
    if (++frame % 6 != 0 || play.empty() || !settled) return more;
    phasesSeen.insert(phase);
    for (const auto& [element, rect] : DrawnHud(*glam::CanvasController::Instance))
      for (const auto& [target, playRect] : play)
        if (Overlap(rect, playRect) &&
            (target != "face" || element.rfind("level", 0) == 0 || element.rfind("stage", 0) == 0))
          covered.insert(phase + ": " + element + " over " + target);
    return more;
  });
  for (const std::string& c : covered) ADD_FAILURE() << c;
  for (const char* phase :
       {"palette", "painting", "painting the body", "lens tray", "spray holder"})
    EXPECT_TRUE(phasesSeen.count(phase)) << "the bot never reached the " << phase;
}

TEST_F(HudLayout, SideButtonsTakeTheirOwnTapsAndNeverStartTheShow) {
  StartLevel();
  const char* const buttons[] = {"heartButton", "commentImageDefault", "shareButton", "giftButton"};
  auto* heartCount = engine().Find("heartButtonCount");
  ASSERT_TRUE(heartCount);
  auto heartLabel = [heartCount] { return heartCount->GetComponent<gs::Text>()->text(); };
  const std::string heartsBefore = heartLabel();
  // The opening comment and the tap to start stay left of the column.
  for (const char* name : buttons)
    for (const char* other : {"commentBig", "tapToStartText"}) {
      auto button = Locate(name);
      auto o = Locate(other);
      ASSERT_TRUE(button && o) << name << ", " << other;
      EXPECT_FALSE(Overlap(*button, *o)) << other << " over " << name;
    }
  for (const char* name : buttons) {
    SCOPED_TRACE(name);
    auto rect = Locate(name);
    ASSERT_TRUE(rect) << "not on the start screen";
    Tap(Centre(*rect));
    EXPECT_FALSE(hud->LevelPlaying());
    EXPECT_TRUE(hud->tapToStartButton->activeSelf()) << "the tap started the show";
    EXPECT_TRUE(Events("stage").empty());
  }
  EXPECT_EQ(std::stoi(heartLabel()), std::stoi(heartsBefore) + 1) << "one heart tap, one heart";
  Tap(Centre(*Locate("heartButton")));
  EXPECT_EQ(std::stoi(heartLabel()), std::stoi(heartsBefore) + 2);
  EXPECT_TRUE(hud->heartBurstParticle->IsAlive()) << "a heart tap sends hearts";

  // Anywhere else, the tap to start still starts the show.
  const auto screen = *Locate("tapToStartButton");
  Tap({screen.x + (screen.z - screen.x) * 0.3f, screen.y + (screen.w - screen.y) * 0.45f}, 2.0);
  EXPECT_TRUE(hud->LevelPlaying());
  EXPECT_FALSE(Events("stage").empty());
}

// Level 2 asks for Red twice: the card's text keeps its exact form, its one dot says how many.
TEST_F(HudLayout, ARepeatedColourIsOneDotWithItsCount) {
  StartLevel(2);
  hud->TappedToStart();
  ASSERT_TRUE(RunUntilTrue([] { return glam::PaletteManager::Instance->Active; }, 6.0, nullptr));
  RunFor(0.2);
  EXPECT_EQ(glam::GameEngine::Instance->orderText->text(), "PICK: Red,Red");
  ASSERT_TRUE(Locate("orderSwatchName0"));
  EXPECT_EQ(engine().Find("orderSwatchName0")->GetComponent<gs::Text>()->text(), "Red \u00d72");
  EXPECT_FALSE(Locate("orderSwatch1")) << "a repeated colour has one dot";
}

// Level 1 asks for Pink: a tap on Red is wrong, and Red (no other colour) flashes and shakes.
TEST_F(HudLayout, AWrongColourFlashesAndShakes) {
  StartLevel();
  hud->TappedToStart();
  ASSERT_TRUE(RunUntilTrue([] { return glam::PaletteManager::Instance->Active; }, 6.0, nullptr));
  RunFor(1.2);  // the camera settles on the palette
  gs::Object* palette = engine().Find("palette");
  ASSERT_TRUE(palette);
  gs::Object* red = nullptr;
  for (gs::Object* c : palette->children())
    if (c->name() == "Red") red = c;
  ASSERT_TRUE(red);
  const glm::vec3 rest = red->transform().localPosition();
  auto redRect = Locate("palette/Red");
  ASSERT_TRUE(redRect);
  Tap(Centre(*redRect), 0.0);
  bool flashed = false, moved = false;
  gs::Object* rim = nullptr;
  for (gs::Object* c : red->children())
    if (c->name() == "RedWrong") rim = c;
  ASSERT_TRUE(rim);
  RunUntilTrue(
      [&] {
        flashed = flashed || rim->activeSelf();
        moved = moved || glm::distance(red->transform().localPosition(), rest) > 1e-4f;
        return false;
      },
      2.5, nullptr);
  EXPECT_TRUE(flashed) << "the red rim never showed";
  EXPECT_TRUE(moved) << "the colour never shook";
  EXPECT_FALSE(rim->activeSelf()) << "the flash ends";
  EXPECT_EQ(red->transform().localPosition(), rest) << "the colour is back in its well";
  auto* flash = palette->GetComponent<content::WrongPickFlash>();
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->LastFlashed(), "Red");
  EXPECT_TRUE(glam::PaletteManager::Instance->Active) << "a wrong pick leaves the palette open";
}

TEST_F(HudLayout, TheEndPanelKeepsConfettiBehindAndTheFaceInView) {
  StartGame();
  content::AutoplayBot bot(engine());
  ASSERT_TRUE(RunUntilTrue(
      [] {
        auto* h = glam::CanvasController::Instance;
        return h && h->endPanel && h->endPanel->activeInHierarchy();
      },
      30.0, [&](gs::InputState& input, double now) { return bot.Apply(input, now); }));
  hud = glam::CanvasController::Instance;
  RunFor(2.5);  // the counts have run up; NEXT has breathed in
  ASSERT_TRUE(hud->confettiesParent->activeInHierarchy()) << "a win throws confetti";

  const auto order = DrawOrder(hud->gameObject());
  auto at = [&order](const gs::Object* o) {
    return std::find(order.begin(), order.end(), o) - order.begin();
  };
  gs::Object* card = engine().Find("endCard");
  ASSERT_TRUE(card);
  for (const gs::Object* emitter : hud->confettiesParent->children())
    EXPECT_LT(at(emitter), at(card)) << emitter->name() << " is drawn over the card";
  for (const char* control : {"winButton", "collectButton", "doubleCollectButton"}) {
    gs::Object* o = engine().Find(control);
    ASSERT_TRUE(o) << control;
    EXPECT_GT(at(o), at(card)) << control << " is not on the card";
  }

  // Each number below its caption, not over it.
  for (auto [caption, number] : {std::pair{"viewersCaption", "subEndCount"},
                                 std::pair{"donationsCaption", "donateEndCount"}}) {
    auto c = Locate(caption);
    auto n = Locate(number);
    ASSERT_TRUE(c && n) << caption;
    EXPECT_FALSE(Overlap(*c, *n)) << number << " over " << caption;
  }
  // The finished look: the middle of the face is not under the card.
  auto* face = glam::GameEngine::Instance->faceRenderer;
  ASSERT_TRUE(face);
  auto faceRect = gs::ScreenRectOfObject(face->gameObject());
  auto cardRect = Locate("endCard");
  ASSERT_TRUE(faceRect && cardRect);
  const glm::vec2 f = Centre(*faceRect);
  EXPECT_FALSE(f.x > cardRect->x && f.x < cardRect->z && f.y > cardRect->y && f.y < cardRect->w)
      << "the card hides the face";
}

}  // namespace
}  // namespace scenario
