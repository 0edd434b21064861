// The lens stage on the shipped level scenes, driven through the frame's pointer input: the pick
// on the tray (right and wrong, with their busy times and OnActionDone values), the drag of the
// chosen lens and its copy onto the eyes (the strict 0.02 rule, either lens onto either eye,
// retired spots, the same-name ending), presses that hit no lens, and taps that come while the
// lenses fly to standby or the show returns to the main view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/scenes/lens_tray.h"
#include "content/scenes/scene_look.h"
#include "framework/data_helper.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/lens_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/raycast.h"
#include "platform/render/renderers.h"
#include "platform/ui/text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kExact = 1e-4;  // tween and routine times are exact to the frame

class LensStage : public GameTest {
 protected:
  // Starts the game at LEVELNO and lets the autoplay bot play up to the lens tray's order card.
  void ReachChoice(int levelNo) {
    StartGame();
    quorvel::DataHelper::SetLevelNo(levelNo);
    content::AutoplayBot bot(engine());
    ASSERT_TRUE(RunUntilTrue(
        [] {
          auto* lm = glam::LensManager::Instance;
          auto* ge = glam::GameEngine::Instance;
          return lm && ge && lm->Selection && ge->OrderTextParent() &&
                 ge->OrderTextParent()->activeInHierarchy();
        },
        90.0, [&](gs::InputState& in, double now) { return bot.Apply(in, now); }))
        << "the lens tray never listened";
    ASSERT_EQ(ge().CurrentStage().stageType, glam::StageTypeEnum::PutLens);
  }

  // Picks the stage's lens on the tray and waits for the place phase.
  void ReachPlace(int levelNo) {
    ReachChoice(levelNo);
    Tap(CentreOf(TrayLens(std::string(glam::NameOf(ge().CurrentStage().lens)))));
    ASSERT_TRUE(Idle(3.0, [] { return glam::LensManager::Instance->Move; }));
    for (gs::Object* lens : WaitingLenses()) {
      if (glm::distance(lens->transform().position(), lm().leftStandbyPos) < 1e-5f)
        chosen = lens->Weak();
      if (glm::distance(lens->transform().position(), lm().rightStandbyPos) < 1e-5f)
        copy = lens->Weak();
    }
    ASSERT_TRUE(chosen.lock() && copy.lock()) << "the lenses are not waiting at standby";
  }

  glam::GameEngine& ge() { return *glam::GameEngine::Instance; }
  glam::LensManager& lm() { return *glam::LensManager::Instance; }
  gs::Camera& cam() { return *gs::Camera::main(); }
  double Now() { return engine().time(); }

  // ---- one frame of pointer input each
  void Frame(bool pressed, bool held, bool released, glm::vec2 at) {
    gs::InputState state;
    state.pointerPressed = pressed;
    state.pointerHeld = held;
    state.pointerReleased = released;
    state.pointer = at;
    RunUntilTrue([] { return true; }, 1.0,
                 [&](gs::InputState& in, double) {
                   in = state;
                   return true;
                 });
  }
  void Press(glm::vec2 at) { Frame(true, true, false, at); }
  void Hold(glm::vec2 at) { Frame(false, true, false, at); }
  void Release(glm::vec2 at) { Frame(false, false, true, at); }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
  // Presses at FROM, moves to TO in STEPS frames, holds a frame and lifts.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 20) {
    Press(from);
    for (int i = 1; i <= steps; ++i)
      Hold(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Hold(to);
    Release(to);
  }
  // Frames with the finger up, for SECONDS or until PRED holds.
  bool Idle(
      double seconds, const std::function<bool()>& pred = [] { return false; }) {
    return RunUntilTrue(pred, seconds, [](gs::InputState&, double) { return true; });
  }

  // ---- where things are
  glm::vec2 ScreenOf(const glm::vec3& world) { return glm::vec2(cam().WorldToScreenPoint(world)); }
  glm::vec2 CentreOf(gs::Object& o) {
    auto rect = gs::ScreenRectOfObject(o);
    EXPECT_TRUE(rect.has_value()) << o.name() << " is not on screen";
    return rect ? glm::vec2(((*rect).x + (*rect).z) * 0.5f, ((*rect).y + (*rect).w) * 0.5f)
                : glm::vec2(0.0f);
  }
  gs::Object& TrayLens(const std::string& name) {
    gs::Object& tray = lm().gameObject();
    for (int i = 0; i < tray.childCount(); ++i)
      if (tray.GetChild(i)->name() == name && tray.GetChild(i)->layer() == content::kLensLayer)
        return *tray.GetChild(i);
    ADD_FAILURE() << "no tray lens " << name;
    return tray;
  }
  std::vector<gs::Object*> WaitingLenses() {
    std::vector<gs::Object*> out;
    for (gs::Object* o : engine().Objects())
      if (!o->IsDestroyed() && o->layer() == content::kLensLayer && !o->parent()) out.push_back(o);
    return out;
  }
  // The lens collider under screen point AT, if any.
  gs::Object* LensAt(glm::vec2 at) {
    gs::RaycastHit hit;
    if (!gs::Physics::Raycast(cam().ScreenPointToRay(at), hit, 1000.0f, lm().lensMask))
      return nullptr;
    return hit.object;
  }
  std::string EyeMaterial(int slot) {
    return ge().eyeRenderer->materials.at(static_cast<std::size_t>(slot))->name;
  }
  std::string StageMaterial() { return ge().CurrentStage().eyeMaterial->name; }
  std::vector<int> Actions() {
    std::vector<int> out;
    for (const auto& a : Events("action")) out.push_back(a["value"].get<int>());
    return out;
  }
  int LiveCamera() {
    for (std::size_t i = 0; i < ge().stageCameras.size(); ++i)
      if (ge().stageCameras[i]->priority() == glam::kPriorityLive) return static_cast<int>(i);
    return -1;
  }
  static bool Alive(const std::weak_ptr<gs::Object>& o) {
    auto p = o.lock();
    return p && !p->IsDestroyed();
  }

  std::weak_ptr<gs::Object> chosen;  // the picked lens, waiting at leftStandbyPos
  std::weak_ptr<gs::Object> copy;    // its copy, waiting at rightStandbyPos
};

// ---------------------------------------------------------------- the scene

TEST_F(LensStage, TheShippedSceneHoldsEveryLensAndSpotsTheFingerCanReach) {
  ReachPlace(3);
  // One tray lens per lens colour, named like it, in the tray, with a collider on lensMask.
  for (std::string_view name : glam::MemberNames<glam::LensEnum>()) {
    if (name == "Blue") continue;  // the chosen one has left the tray
    gs::Object& lens = TrayLens(std::string(name));
    EXPECT_EQ(lens.parent(), &lm().gameObject()) << name;
    EXPECT_NE(lm().lensMask & gs::LayerBit(lens.layer()), 0u) << name;
  }
  // Two eye slots whose starting materials are named unlike every lens material.
  ASSERT_EQ(ge().eyeRenderer->materials.size(), 2u);
  auto& assets = glam::AssetRegistry::Of(engine());
  for (std::string_view name : glam::MemberNames<glam::LensEnum>()) {
    auto material = assets.FindMaterial("Eye" + std::string(name));
    ASSERT_NE(material, nullptr) << name;
    EXPECT_NE(EyeMaterial(0), material->name);
    EXPECT_NE(EyeMaterial(1), material->name);
  }
  // From the eye view, the finger over each eye spot and standby spot meets the drag surface
  // right there (so a lens let go over an eye is within reach of the 0.02 rule), on screen.
  ASSERT_EQ(lm().eyePositions.size(), 2u);
  for (const glm::vec3& spot :
       {lm().eyePositions[0], lm().eyePositions[1], lm().leftStandbyPos, lm().rightStandbyPos}) {
    glm::vec3 s = cam().WorldToScreenPoint(spot);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, 540.0f);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, 960.0f);
    gs::RaycastHit hit;
    ASSERT_TRUE(gs::Physics::Raycast(cam().ScreenPointToRay(glm::vec2(s)), hit, 1000.0f,
                                     lm().brushEmptyMask));
    EXPECT_LT(glm::distance(hit.point, spot), 0.002f);
  }
  // Each spot covers its own eye: slot 0 is the eye at +X.
  EXPECT_GT(lm().eyePositions[0].x, 0.0f);
  EXPECT_LT(lm().eyePositions[1].x, 0.0f);
}

// ---------------------------------------------------------------- choosing

struct PickCase {
  int levelNo;
  std::string lens;  // the lens tapped
  bool right;
  double busy;  // seconds the busy flag blocks picks
};

void PrintTo(const PickCase& c, std::ostream* os) {
  *os << "Level" << c.levelNo << " " << c.lens << (c.right ? " (right)" : " (wrong)");
}

class LensPick : public LensStage, public ::testing::WithParamInterface<PickCase> {};

TEST_P(LensPick, TapPlaysThePickOutAndIgnoresTapsMeanwhile) {
  const PickCase& c = GetParam();
  ReachChoice(c.levelNo);
  EXPECT_EQ(ge().orderText->text(),
            ge().orderString + std::string(glam::NameOf(ge().CurrentStage().lens)));
  gs::Object& lens = TrayLens(c.lens);
  const std::string other = c.lens == "Yellow" ? "Purple" : "Yellow";
  gs::Object& bystander = TrayLens(other);
  const glm::vec3 rest = lens.transform().localPosition();
  const glm::vec3 bystanderRest = bystander.transform().localPosition();
  const std::size_t actionsBefore = Actions().size();
  const std::size_t camerasBefore = Events("camera").size();

  Press(CentreOf(lens));
  const double t0 = Now();
  EXPECT_TRUE(ge().OnBrushAnimation());
  EXPECT_FALSE(ge().OrderTextParent()->activeSelf());
  Release(CentreOf(lens));
  // A tap on another lens while this one rises does nothing.
  Idle(0.2);
  Tap(CentreOf(bystander));
  ASSERT_TRUE(Idle(3.0, [this] { return !ge().OnBrushAnimation(); }));
  EXPECT_NEAR(Now() - t0, c.busy, kExact);
  EXPECT_EQ(bystander.transform().localPosition(), bystanderRest);

  std::vector<int> actions = Actions();
  actions.erase(actions.begin(), actions.begin() + static_cast<long>(actionsBefore));
  auto cameras = Events("camera");
  if (c.right) {
    EXPECT_EQ(actions, (std::vector<int>{2}));
    EXPECT_FALSE(lm().Selection);
    EXPECT_EQ(lens.parent(), nullptr) << "the chosen lens leaves the tray";
    EXPECT_FALSE(ge().OrderTextParent()->activeSelf());
    ASSERT_GT(cameras.size(), camerasBefore);
    EXPECT_EQ(cameras[camerasBefore]["live"], glam::kCamEye);
    // OnActionDone(2) comes before the camera starts for the eyes, in the same frame.
    auto action = Events("action")[actionsBefore];
    EXPECT_EQ(action["frame"], cameras[camerasBefore]["frame"]);
    EXPECT_NEAR(action["t"].get<double>() - t0, 0.5, kExact);
    EXPECT_NE(ge().CurrentDotObj(), nullptr) << "the paint target is out";
  } else {
    EXPECT_EQ(actions, (std::vector<int>{0})) << "the camera shake's reaction only";
    EXPECT_TRUE(lm().Selection);
    EXPECT_TRUE(ge().OrderTextParent()->activeSelf());
    EXPECT_EQ(LiveCamera(), glam::kCamLens);
    EXPECT_EQ(lens.parent(), &lm().gameObject());
    EXPECT_NEAR(glm::distance(lens.transform().localPosition(), rest), 0.0f, 1e-4f);
    EXPECT_EQ(Events("camera").size(), camerasBefore);
    // The player may pick again: the right lens now.
    Tap(CentreOf(TrayLens(std::string(glam::NameOf(ge().CurrentStage().lens)))));
    ASSERT_TRUE(Idle(2.0, [this] { return !lm().Selection && !ge().OnBrushAnimation(); }));
    EXPECT_EQ(Actions().back(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, LensPick,
    ::testing::Values(PickCase{3, "Blue", true, 1.0}, PickCase{3, "Grey", false, 1.5},
                      PickCase{8, "Scary", true, 1.0}, PickCase{8, "Brown", false, 1.5},
                      PickCase{5, "Turquoise", true, 1.0}, PickCase{5, "Blue", false, 1.5}),
    [](const auto& info) {
      return "Level" + std::to_string(info.param.levelNo) + "_" + info.param.lens;
    });

TEST_F(LensStage, TheOrderCardWaitsForTheCameraAndNamesTheLens) {
  StartGame();
  quorvel::DataHelper::SetLevelNo(8);
  content::AutoplayBot bot(engine());
  ASSERT_TRUE(RunUntilTrue(
      [] {
        return glam::GameEngine::Instance && glam::GameEngine::Instance->OnStage() == 0 &&
               glam::LensManager::Instance && glam::GameEngine::Instance->CurrentLevel() &&
               glam::GameEngine::Instance->stageCameras[glam::kCamLens]->priority() ==
                   glam::kPriorityLive;
      },
      30.0, [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  const double start = Now();
  EXPECT_FALSE(lm().Selection);
  ASSERT_TRUE(Idle(2.0, [this] { return lm().Selection; }));
  EXPECT_NEAR(Now() - start, ge().CamBlendTime(), kFrame + kExact);
  EXPECT_TRUE(ge().OrderTextParent()->activeInHierarchy());
  EXPECT_EQ(ge().orderText->text(), ge().orderString + "Scary");
}

// Scripts tell apart objects that share a name by their parent: the tray's Blue is a lens, the
// first active "Blue" is a palette colour.
TEST_F(LensStage, AScriptNamesATrayLensByItsPath) {
  ReachChoice(3);
  auto byPath = gs::LocateObjectOnScreen(engine(), "lensTray/Blue");
  ASSERT_TRUE(byPath);
  EXPECT_EQ(*byPath, *gs::ScreenRectOfObject(TrayLens("Blue")));
  EXPECT_NE(engine().Find("Blue"), &TrayLens("Blue"));
  EXPECT_FALSE(gs::LocateObjectOnScreen(engine(), "lensTray/Pink"));
  EXPECT_FALSE(gs::LocateObjectOnScreen(engine(), "noSuchTray/Blue"));
}

// ---------------------------------------------------------------- placing

TEST_F(LensStage, ALensGoesInOnlyWhenCloserThanTwoCentimetres) {
  ReachPlace(3);
  auto lens = chosen.lock();
  // Grab the chosen lens and hold it away from both eyes: it sits on the glass under the finger.
  const glm::vec2 away = ScreenOf(lm().leftStandbyPos + glm::vec3(0.0f, 0.03f, 0.0f));
  Press(CentreOf(*lens));
  Hold(away);
  const glm::vec3 at = lens->transform().position();
  EXPECT_NEAR(at.z, content::kLensGlassZ, 1e-4f);
  // Move eye spot 0 to exactly 0.02 from where the finger keeps the lens.
  glm::vec3 spot = at + glm::vec3(0.02f, 0.0f, 0.0f);
  for (int i = 0; i < 64 && glm::distance(at, spot) != 0.02f; ++i)
    spot.x = std::nextafter(spot.x, glm::distance(at, spot) < 0.02f
                                        ? std::numeric_limits<float>::infinity()
                                        : -std::numeric_limits<float>::infinity());
  ASSERT_EQ(glm::distance(at, spot), 0.02f);
  lm().eyePositions[0] = spot;
  const std::size_t actions = Actions().size();
  Hold(away);
  ASSERT_EQ(lens->transform().position(), at) << "the same finger point gives the same place";
  EXPECT_TRUE(Alive(chosen)) << "exactly 0.02 away is not close enough";
  EXPECT_EQ(Actions().size(), actions);
  EXPECT_NE(EyeMaterial(0), StageMaterial());

  spot.x = std::nextafter(spot.x, at.x);
  ASSERT_LT(glm::distance(at, spot), 0.02f);
  lm().eyePositions[0] = spot;
  Hold(away);
  EXPECT_FALSE(Alive(chosen)) << "closer than 0.02 puts the lens in";
  EXPECT_EQ(lm().CurrentLens(), nullptr);
  EXPECT_EQ(EyeMaterial(0), StageMaterial());
  EXPECT_NE(EyeMaterial(1), StageMaterial());
  EXPECT_EQ(Actions().back(), 2);
  EXPECT_TRUE(lm().IsSpotRetired(0));
  // The burst shows at the spot and goes 2 seconds later.
  gs::Object* burst = engine().Find("lensPutParticle");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().position(), spot);
  auto burstRef = burst->Weak();
  Release(away);
  Idle(1.9);
  EXPECT_TRUE(Alive(burstRef));
  Idle(0.2);
  EXPECT_FALSE(Alive(burstRef));
}

struct PutCase {
  bool copyFirst;  // drag the copy first (else the chosen lens)
  int firstEye;
};

void PrintTo(const PutCase& c, std::ostream* os) {
  *os << (c.copyFirst ? "copy" : "chosen lens") << " first, onto eye " << c.firstEye;
}

class LensPut : public LensStage, public ::testing::WithParamInterface<PutCase> {};

TEST_P(LensPut, EitherLensGoesOnEitherEyeAndARetiredSpotTakesNoOther) {
  const PutCase& c = GetParam();
  ReachPlace(3);
  const std::string start0 = EyeMaterial(0), start1 = EyeMaterial(1);
  ASSERT_NE(start0, StageMaterial());
  ASSERT_NE(start1, StageMaterial());
  auto first = (c.copyFirst ? copy : chosen).lock();
  auto second = (c.copyFirst ? chosen : copy).lock();
  const int otherEye = 1 - c.firstEye;
  const std::size_t actions = Actions().size();

  Drag(CentreOf(*first), ScreenOf(lm().eyePositions[static_cast<std::size_t>(c.firstEye)]));
  EXPECT_FALSE(Alive(first->Weak()));
  EXPECT_EQ(EyeMaterial(c.firstEye), StageMaterial());
  EXPECT_EQ(EyeMaterial(otherEye), otherEye == 0 ? start0 : start1);
  EXPECT_TRUE(lm().Move);

  // The second lens onto the spot that already took one: it stays in the finger's place.
  const glm::vec3 retired = lm().eyePositions[static_cast<std::size_t>(c.firstEye)];
  Drag(CentreOf(*second), ScreenOf(retired));
  ASSERT_TRUE(Alive(second->Weak()));
  EXPECT_LT(glm::distance(second->transform().position(), retired), 0.002f);
  EXPECT_EQ(EyeMaterial(otherEye), otherEye == 0 ? start0 : start1);
  EXPECT_EQ(Actions().size(), actions + 1);

  // Dropped away from the eyes, it can be grabbed again and put on the free eye.
  Drag(CentreOf(*second), ScreenOf(lm().eyePositions[static_cast<std::size_t>(otherEye)]));
  EXPECT_FALSE(Alive(second->Weak()));
  EXPECT_EQ(EyeMaterial(otherEye), StageMaterial());
  EXPECT_EQ(Actions().size(), actions + 2);
  EXPECT_EQ(Actions().back(), 2);

  // Both eyes wear it: back to the main view, then the stage ends with 3.
  EXPECT_FALSE(lm().Move);
  EXPECT_EQ(LiveCamera(), glam::kCamMain);
  EXPECT_EQ(ge().CurrentDotObj(), nullptr);
  // The lens went in during the drag: the finish comes one blend time after that frame.
  const double put = Events("action").back()["t"].get<double>();
  ASSERT_TRUE(Idle(2.0, [this] {
    return !Events("stage").empty() && Events("stage").back()["phase"] == "finish";
  }));
  EXPECT_NEAR(Events("stage").back()["t"].get<double>() - put, ge().CamBlendTime(),
              kFrame + kExact);
  EXPECT_EQ(Events("stage").back()["grade"], 3);
  EXPECT_EQ(Actions().back(), 3);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LensPut,
                         ::testing::Values(PutCase{false, 0}, PutCase{false, 1}, PutCase{true, 0},
                                           PutCase{true, 1}),
                         [](const auto& info) {
                           return std::string(info.param.copyFirst ? "Copy" : "Chosen") +
                                  "FirstOnEye" + std::to_string(info.param.firstEye);
                         });

TEST_F(LensStage, TheOtherEyeAlreadyWearingTheMaterialEndsTheStageOnTheFirstLens) {
  ReachPlace(3);
  // The other eye shows a material of the same name (not the same object).
  auto lookalike = std::make_shared<gs::Material>(*ge().CurrentStage().eyeMaterial);
  ge().eyeRenderer->materials[1] = lookalike;
  Drag(CentreOf(*chosen.lock()), ScreenOf(lm().eyePositions[0]));
  EXPECT_FALSE(Alive(chosen));
  EXPECT_TRUE(Alive(copy)) << "the copy was never needed";
  EXPECT_FALSE(lm().Move);
  EXPECT_EQ(LiveCamera(), glam::kCamMain);
  ASSERT_TRUE(Idle(2.0, [this] { return Events("stage").back()["phase"] == "finish"; }));
  EXPECT_EQ(Events("stage").back()["grade"], 3);
  // The level (a single lens stage) is won.
  ASSERT_TRUE(Idle(2.0, [this] {
    auto s = Events("state");
    return !s.empty() && s.back()["state"] == "Ended";
  }));
  EXPECT_EQ(Events("state").back()["result"], "Win");
}

TEST_F(LensStage, APressOffTheLensesDragsNothingEvenAfterADrag) {
  ReachPlace(3);
  auto lens = chosen.lock();
  auto other = copy.lock();
  // A press on the lens edge takes it straight to the glass point under the finger.
  const glm::vec2 edge = CentreOf(*lens) + glm::vec2(6.0f, 4.0f);
  ASSERT_EQ(LensAt(edge), lens.get());
  Press(edge);
  gs::RaycastHit glass;
  ASSERT_TRUE(
      gs::Physics::Raycast(cam().ScreenPointToRay(edge), glass, 1000.0f, lm().brushEmptyMask));
  EXPECT_LT(glm::distance(lens->transform().position(), glass.point), 1e-5f);
  const glm::vec2 dropped = ScreenOf(lm().leftStandbyPos + glm::vec3(0.01f, 0.03f, 0.0f));
  Hold(dropped);
  Release(dropped);
  EXPECT_EQ(lm().CurrentLens(), nullptr);

  // Now a press where no lens is, swept over both eyes.
  const glm::vec3 lensAt = lens->transform().position(), otherAt = other->transform().position();
  const glm::vec2 forehead = ScreenOf(glm::vec3(0.0f, 1.62f, content::kLensGlassZ));
  ASSERT_EQ(LensAt(forehead), nullptr);
  Press(forehead);
  for (const glm::vec3& eye : lm().eyePositions) Hold(ScreenOf(eye));
  Release(ScreenOf(lm().eyePositions[1]));
  EXPECT_EQ(lens->transform().position(), lensAt);
  EXPECT_EQ(other->transform().position(), otherAt);
  EXPECT_FALSE(lm().IsSpotRetired(0));
  EXPECT_FALSE(lm().IsSpotRetired(1));
  EXPECT_EQ(Actions().back(), 2) << "nothing since the pick";
}

TEST_F(LensStage, TapsWhileTheLensesFlyOrTheShowReturnsDoNothing) {
  ReachChoice(3);
  gs::Object& blue = TrayLens("Blue");
  Tap(CentreOf(blue));
  ASSERT_TRUE(Idle(1.0, [this] { return !lm().Selection; }));
  // While they fly (and after the busy flag has cleared), tap whatever lens is under the finger.
  ASSERT_TRUE(Idle(1.0, [this] { return !ge().OnBrushAnimation(); }));
  ASSERT_FALSE(lm().Move);
  const std::size_t actions = Actions().size();
  int tapped = 0;
  for (int k = 0; k < 6 && !lm().Move; ++k) {
    for (gs::Object* lens : WaitingLenses()) {
      glm::vec2 at = CentreOf(*lens);
      if (LensAt(at) == nullptr) continue;
      Tap(at);
      ++tapped;
      break;
    }
    Idle(0.03);
  }
  EXPECT_GT(tapped, 0) << "no flying lens was under the finger";
  EXPECT_FALSE(ge().OnBrushAnimation());
  EXPECT_EQ(Actions().size(), actions);
  ASSERT_TRUE(Idle(1.0, [this] { return lm().Move; }));
  EXPECT_EQ(lm().CurrentLens(), nullptr);
  ASSERT_EQ(WaitingLenses().size(), 2u);
  for (gs::Object* lens : WaitingLenses()) {
    const glm::vec3 p = lens->transform().position();
    EXPECT_TRUE(glm::distance(p, lm().leftStandbyPos) < 1e-5f ||
                glm::distance(p, lm().rightStandbyPos) < 1e-5f)
        << "a tapped lens was dragged off its way";
  }

  // Both lenses in; while the camera returns to the main view, tap the tray lenses.
  std::vector<gs::Object*> waiting = WaitingLenses();
  for (std::size_t i = 0; i < waiting.size(); ++i)
    Drag(CentreOf(*waiting[i]), ScreenOf(lm().eyePositions[i]));
  ASSERT_EQ(LiveCamera(), glam::kCamMain);
  const std::size_t finishActions = Actions().size();
  Idle(0.6);
  gs::Object& grey = TrayLens("Grey");
  const glm::vec3 greyRest = grey.transform().localPosition();
  ASSERT_EQ(LensAt(CentreOf(grey)), &grey) << "the tray is in view of the main camera";
  Tap(CentreOf(grey));
  EXPECT_FALSE(ge().OnBrushAnimation());
  Idle(0.3);
  EXPECT_EQ(grey.transform().localPosition(), greyRest);
  ASSERT_TRUE(Idle(1.0, [this] { return Events("stage").back()["phase"] == "finish"; }));
  EXPECT_EQ(Actions().size(), finishActions + 1);
  EXPECT_EQ(Actions().back(), 3);
}

// ---------------------------------------------------------------- the bot

TEST_F(LensStage, TheBotDragsAgainWhenALensDidNotGoIn) {
  ReachChoice(3);
  content::AutoplayBot bot(engine());
  auto feed = [&](gs::InputState& in, double now) { return bot.Apply(in, now); };
  ASSERT_TRUE(RunUntilTrue([this] { return lm().Move; }, 5.0, feed));
  // Spots floating off the drag surface: the finger lets go where no spot is near.
  const std::vector<glm::vec3> real = lm().eyePositions;
  for (glm::vec3& spot : lm().eyePositions) spot.z -= 0.06f;
  auto missed = [this] {
    for (const auto& b : Events("bot"))
      if (b["do"] == "missed") return true;
    return false;
  };
  ASSERT_TRUE(RunUntilTrue(missed, 5.0, feed));
  EXPECT_EQ(WaitingLenses().size(), 2u);
  lm().eyePositions = real;
  ASSERT_TRUE(RunUntilTrue(
      [this] { return !Events("stage").empty() && Events("stage").back()["phase"] == "finish"; },
      10.0, feed));
  EXPECT_EQ(Events("stage").back()["grade"], 3);
  EXPECT_EQ(EyeMaterial(0), StageMaterial());
  EXPECT_EQ(EyeMaterial(1), StageMaterial());
}

}  // namespace
}  // namespace scenario
