// The spray stage on the shipped level scenes: picking the can the order names (right and wrong
// picks and their timings), the can and its spray effect under the finger, sending the can back,
// the hand image, and the finish graded by the real coverage meter with the hair keeping its dye.
//
// Level 10 opens with a spray stage (Green); level 4 paints the blush, then sprays Red; level 5
// sprays Blue between a lens and a body stage. The autoplay bot plays up to the moment a test
// takes over the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "content/autoplay/autoplay_bot.h"
#include "framework/data_helper.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/percentage_calculator.h"
#include "game/tools/spray_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/raycast.h"
#include "platform/render/renderers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using glam::GameEngine;
using glam::SprayManager;

constexpr double kFrame = 1.0 / 60.0;

glm::vec2 Centre(const glm::vec4& r) {
  return {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
}

class SprayStage : public GameTest {
 protected:
  // Starts the game at LEVEL and lets the bot play until PRED holds.
  bool PlayUntil(int level, const std::function<bool()>& pred, double limit = 90.0) {
    StartGame();
    quorvel::DataHelper::SetLevelNo(level);
    _bot.emplace(engine());
    const bool held = RunUntilTrue(
        pred, limit, [this](gs::InputState& in, double now) { return _bot->Apply(in, now); });
    ge = GameEngine::Instance;
    sm = SprayManager::Instance;
    return held && ge && sm;
  }
  // Until the holder waits for a pick.
  bool PlayUntilPick(int level) {
    return PlayUntil(level,
                     [] { return SprayManager::Instance && SprayManager::Instance->Selection; });
  }
  // Until the chosen can follows the finger.
  bool PlayUntilSpray(int level) {
    return PlayUntil(level, [] { return SprayManager::Instance && SprayManager::Instance->Move; });
  }

  // One frame of input from the test.
  void Frame(bool held, glm::vec2 at, bool pressed = false, bool released = false) {
    gs::InputState in;
    in.pointerHeld = held;
    in.pointerPressed = pressed;
    in.pointerReleased = released;
    in.pointer = at;
    engine().Frame(in, kFrame);
  }
  void Press(glm::vec2 at) { Frame(true, at, true); }
  void Hold(glm::vec2 at) { Frame(true, at); }
  void Release(glm::vec2 at) { Frame(false, at, false, true); }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
  // Frames without a touch until game time T.
  void IdleUntil(double t) {
    while (engine().time() + kFrame <= t + 1e-9) Frame(false, {0, 0});
  }

  gs::Object& Can(const std::string& name) const {
    gs::Object* can = sm->gameObject().FindChild(name);
    EXPECT_NE(can, nullptr) << name;
    return *can;
  }
  glm::vec2 OnScreen(const gs::Object& o) const {
    auto rect = gs::ScreenRectOfObject(o);
    EXPECT_TRUE(rect.has_value()) << o.name();
    return rect ? Centre(*rect) : glm::vec2(0.0f);
  }
  gs::Object& Hair() const { return ge->hairRenderer->gameObject(); }
  gs::Object* faceObject() const { return &ge->faceRenderer->gameObject(); }
  gs::VirtualCamera& Cam(int k) const { return *ge->stageCameras.at(static_cast<std::size_t>(k)); }

  // Times (game seconds) of the trace lines of EVENT whose FIELD equals VALUE.
  template <class V>
  std::vector<double> TimesOf(const std::string& event, const std::string& field, V value) const {
    std::vector<double> out;
    for (const auto& e : Events(event))
      if (e.contains(field) && e[field] == value) out.push_back(e["t"].get<double>());
    return out;
  }

  GameEngine* ge = nullptr;
  SprayManager* sm = nullptr;

 private:
  std::optional<content::AutoplayBot> _bot;
};

TEST_F(SprayStage, AWrongCanShakesAndGoesBackARightOneFliesToTheHair) {
  ASSERT_TRUE(PlayUntilPick(10));
  EXPECT_EQ(ge->CurrentStage().stageType, glam::StageTypeEnum::DyeHair);
  EXPECT_EQ(gs::StripRichText(ge->orderText->text()), ge->orderString + "Green");
  ASSERT_TRUE(ge->OrderTextParent()->activeSelf());
  const double blend = ge->CamBlendTime();
  gs::Object& red = Can("Red");
  gs::Object& green = Can("Green");
  const glm::vec3 redLocal = red.transform().localPosition();
  const glm::vec3 greenLocal = green.transform().localPosition();
  const glm::vec3 redPlace = red.transform().position();

  // Wrong: Red rises for 0.5 s, the holder camera shakes for 0.25 s, then 0 is reported.
  Press(OnScreen(red));
  const double t0 = engine().time();
  Release(OnScreen(red));
  EXPECT_TRUE(ge->OnBrushAnimation());
  EXPECT_FALSE(ge->OrderTextParent()->activeSelf());
  EXPECT_EQ(sm->CurrentSpray(), &red);
  EXPECT_NEAR(glm::distance(sm->SprayDefaultPos(), redPlace), 0.0f, 1e-5f);
  // A tap during the lift is ignored as a pick, but the tapped can's place is still recorded.
  IdleUntil(t0 + 0.2);
  Tap(OnScreen(green));
  EXPECT_EQ(sm->CurrentSpray(), &green);
  IdleUntil(t0 + 0.5);
  EXPECT_NEAR(red.transform().localPosition().y, redLocal.y + 0.05f, 1e-4f);
  EXPECT_NEAR(green.transform().localPosition().y, greenLocal.y, 1e-6f);
  IdleUntil(t0 + 0.55);
  EXPECT_FLOAT_EQ(Cam(glam::kCamSprayHolder).noise.amplitudeGain, 0.25f);
  EXPECT_TRUE(TimesOf("action", "value", 0).empty());
  IdleUntil(t0 + 0.8);
  auto zeros = TimesOf("action", "value", 0);
  ASSERT_EQ(zeros.size(), 1u);
  EXPECT_NEAR(zeros[0], t0 + 0.75, kFrame * 1.5);
  EXPECT_EQ(TimesOf("haptic", "kind", "Warning").size(), 1u);
  EXPECT_FLOAT_EQ(Cam(glam::kCamSprayHolder).noise.amplitudeGain, 0.0f);
  // Back down by 1.0 s with the order shown again; picks open again at 1.5 s.
  IdleUntil(t0 + 1.0 + kFrame);
  EXPECT_NEAR(glm::distance(red.transform().localPosition(), redLocal), 0.0f, 1e-4f);
  EXPECT_TRUE(ge->OrderTextParent()->activeSelf());
  IdleUntil(t0 + 1.45);
  EXPECT_TRUE(ge->OnBrushAnimation());
  IdleUntil(t0 + 1.5 + kFrame);
  EXPECT_FALSE(ge->OnBrushAnimation());
  EXPECT_TRUE(sm->Selection);

  // Right: 2 is reported when the can is up, before the hair camera is raised.
  int hairPriorityAtTwo = -1;
  double twoAt = -1;
  ge->OnActionDone.Subscribe([&](int v) {
    if (v != 2) return;
    hairPriorityAtTwo = Cam(glam::kCamHair).priority();
    twoAt = engine().time();
  });
  Press(OnScreen(green));
  const double t1 = engine().time();
  Release(OnScreen(green));
  IdleUntil(t1 + 0.5);
  EXPECT_NEAR(twoAt, t1 + 0.5, kFrame * 0.5);
  EXPECT_NE(hairPriorityAtTwo, glam::kPriorityLive);
  EXPECT_EQ(Cam(glam::kCamHair).priority(), glam::kPriorityLive);
  EXPECT_EQ(Cam(glam::kCamHair).follow, &green);
  EXPECT_FALSE(sm->Selection);
  EXPECT_FALSE(sm->Move);
  EXPECT_EQ(green.parent(), nullptr) << "the chosen can leaves the holder";
  EXPECT_FLOAT_EQ(ge->painter->radius, 0.05f);
  EXPECT_FLOAT_EQ(ge->painter->opacity, 0.1f);
  EXPECT_EQ(ge->painter->scale, glm::vec3(3.0f));
  EXPECT_EQ(ge->painter->blendMode.texture, ge->CurrentStage().hairPaintTexture);
  EXPECT_EQ(ge->paintableTextures[2]->group, glam::kPaintGroupOpen);
  EXPECT_EQ(ge->paintableTextures[0]->group, glam::kPaintGroupClosed);
  ASSERT_NE(ge->CurrentDotObj(), nullptr);
  EXPECT_EQ(ge->CurrentDotObj()->name(), "HairLine_Dye");
  EXPECT_FLOAT_EQ(Cam(glam::kCamHair).transposer.xDamping, 0.0f);
  IdleUntil(t1 + 1.0 + kFrame);
  EXPECT_FALSE(ge->OnBrushAnimation());
  // The can has tilted and flown in; spraying opens with the painting damping.
  IdleUntil(t1 + 0.5 + blend + kFrame);
  EXPECT_TRUE(sm->Move);
  EXPECT_NEAR(glm::distance(green.transform().position(), sm->sprayStartPos), 0.0f, 1e-4f);
  const glm::vec3 tilt = green.transform().localEulerAngles();
  EXPECT_NEAR(tilt.x, 45.0f, 0.01f);
  EXPECT_NEAR(tilt.y, 0.0f, 0.01f);
  EXPECT_NEAR(tilt.z, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(Cam(glam::kCamHair).transposer.xDamping, ge->paintingCamDamping);
  EXPECT_EQ(TimesOf("action", "value", 2).size(), 1u);
}

TEST_F(SprayStage, TheCanSitsOnTheHairSlidesOnTheBackdropAndSpraysWhileHeld) {
  ASSERT_TRUE(PlayUntilSpray(10));
  gs::Object* can = sm->CurrentSpray();
  ASSERT_NE(can, nullptr);
  gs::Object* effect = sm->SprayParticle();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect, can->GetChild(1));
  EXPECT_FALSE(effect->activeSelf());
  gs::Camera* cam = gs::Camera::main();
  ASSERT_NE(cam, nullptr);

  // The first held frame shows the effect even where the rays meet nothing; the can stays.
  const glm::vec2 nowhere(3.0f, 3.0f);
  gs::RaycastHit hit;
  ASSERT_FALSE(gs::Physics::Raycast(cam->ScreenPointToRay(nowhere), hit, 1000.0f,
                                    sm->hairMask | sm->rayMask));
  const glm::vec3 waiting = can->transform().position();
  Press(nowhere);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(can->transform().position(), waiting);

  // On the hair (its top, above the fringe): at the hit point, facing into the hair.
  const auto hairRect = gs::ScreenRectOfObject(Hair());
  ASSERT_TRUE(hairRect);
  const glm::vec2 onHair((hairRect->x + hairRect->z) * 0.5f,
                         hairRect->w - 0.12f * (hairRect->w - hairRect->y));
  Hold(onHair);
  ASSERT_TRUE(gs::Physics::Raycast(cam->ScreenPointToRay(onHair), hit, 1000.0f, sm->hairMask));
  EXPECT_LT(glm::distance(can->transform().position(), hit.point), 0.01f);
  EXPECT_GT(glm::dot(can->transform().forward(), -hit.normal), 0.95f);
  const glm::quat onHairRotation = can->transform().rotation();

  // Off the hair, left along the row, onto the backdrop: the can slides and keeps its turn.
  glm::vec2 off = onHair;
  bool found = false;
  for (int i = 0; i < 200 && !found; ++i) {
    off.x -= 2.0f;
    const gs::Ray ray = cam->ScreenPointToRay(off);
    found = !gs::Physics::Raycast(ray, hit, 1000.0f, sm->hairMask) &&
            gs::Physics::Raycast(ray, hit, 1000.0f, sm->rayMask);
  }
  ASSERT_TRUE(found) << "no backdrop beside the hair";
  Hold(off);
  EXPECT_LT(glm::distance(can->transform().position(), hit.point), 0.01f);
  const glm::quat q = can->transform().rotation();
  EXPECT_GT(std::abs(glm::dot(q, onHairRotation)), 0.99999f);
  EXPECT_TRUE(effect->activeSelf());

  // Over the middle of the face the back hair behind the head is out of reach: the can slides
  // on the backdrop in front of the face and stays in view.
  const glm::vec2 onFace = OnScreen(*faceObject());
  Hold(onFace);
  const glm::vec3 faceCentre = faceObject()->transform().position();
  EXPECT_LT(can->transform().position().z, faceCentre.z - 0.1f) << "the can went into the head";
  Hold(off);

  // Hidden on the frame of release.
  Release(off);
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(SprayStage, GoToDefaultWaitsForATapAndWithoutABlendTimeReturnsTheCanAtOnce) {
  ASSERT_TRUE(PlayUntilPick(10));
  const auto names = glam::MemberNames<glam::SprayColorEnum>();
  std::vector<glm::vec3> before;
  for (auto n : names) before.push_back(Can(std::string(n)).transform().position());
  sm->GoToDefault();
  IdleUntil(engine().time() + 0.3);
  EXPECT_EQ(sm->CurrentSpray(), nullptr);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(Can(std::string(names[i])).transform().position(), before[i]) << names[i];

  // Mid-lift of a wrong pick, before any can has flown in (blend time still 0).
  gs::Object& red = Can("Red");
  const glm::vec3 place = red.transform().position();
  const glm::vec3 turn = red.transform().eulerAngles();
  Tap(OnScreen(red));
  IdleUntil(engine().time() + 0.25);
  ASSERT_GT(red.transform().position().y, place.y + 0.01f);
  EXPECT_EQ(sm->BlendTime(), 0.0f);
  sm->GoToDefault();
  EXPECT_NEAR(glm::distance(red.transform().position(), place), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(red.transform().eulerAngles(), turn), 0.0f, 1e-3f);
}

TEST_F(SprayStage, TheHandHoldsTheCanOnlyWhileItSprays) {
  ASSERT_TRUE(PlayUntilPick(10));
  auto* hand = ge->handImage;
  ASSERT_NE(hand, nullptr);
  // The pick; then the finger goes down away from the can while the can flies in.
  Press(OnScreen(Can("Green")));
  const double t1 = engine().time();
  Release(OnScreen(Can("Green")));
  IdleUntil(t1 + 0.6);
  ASSERT_FALSE(sm->Move);
  const glm::vec2 finger(120.0f, 300.0f);
  Press(finger);
  Hold(finger);
  ASSERT_TRUE(hand->gameObject().activeSelf());
  const glm::vec2 pivot = hand->ScreenCenter() - finger;  // the image's centre from its pivot
  while (!sm->Move && engine().time() < t1 + 3.0) Hold(finger);
  ASSERT_TRUE(sm->Move);
  // From now on the image holds the can by its hand point (child 2), wherever the finger is.
  const glm::vec2 onHair = OnScreen(Hair());
  for (int i = 0; i < 5; ++i) Hold(onHair);
  ASSERT_NE(sm->HandImagePoint(), nullptr);
  EXPECT_EQ(sm->HandImagePoint(), sm->CurrentSpray()->GetChild(2));
  const glm::vec3 held = sm->GetHandImagePos();
  EXPECT_LT(glm::distance(hand->ScreenCenter() - pivot, glm::vec2(held)), 3.0f);
  EXPECT_GT(glm::distance(glm::vec2(held), onHair), 5.0f);
  Release(onHair);
  EXPECT_FALSE(hand->gameObject().activeSelf());
}

// A partial spray: single dabs across the hair from its left edge until the meter can finish,
// then the finger stays off; the meter ends the stage after two idle seconds and the grade
// follows the coverage reached.
TEST_F(SprayStage, APartlySprayedHairIsGradedByItsCoverage) {
  ASSERT_TRUE(PlayUntilSpray(4));
  ASSERT_EQ(ge->OnStage(), 1);
  gs::Object* dot = ge->CurrentDotObj();
  ASSERT_NE(dot, nullptr);
  auto* meter = dot->GetComponent<glam::PercentageCalculator>();
  auto* counter = dot->GetComponent<gs::ChangeCounter>();
  ASSERT_TRUE(meter && counter);
  // Dabs (one stamp each) along rows across the hair, pass after pass.
  float ratio = 0;
  for (int pass = 0; pass < 20 && !meter->CanFinish(); ++pass)
    for (int row = 0; row < 5 && !meter->CanFinish(); ++row) {
      auto rect = gs::ScreenRectOfObject(Hair());
      ASSERT_TRUE(rect.has_value());
      const float y = (*rect).y + ((*rect).w - (*rect).y) * (0.15f + 0.175f * row);
      for (float x = (*rect).x; x < (*rect).z && !meter->CanFinish(); x += 6.0f) {
        Tap({x, y});
        ratio = static_cast<float>(counter->count()) / meter->maxCount;
      }
    }
  ASSERT_TRUE(meter->CanFinish()) << "coverage " << ratio;
  ASSERT_FALSE(meter->Ended()) << "coverage " << ratio << " ended the stage at once";
  ASSERT_LT(ratio, 0.99f);
  const double lifted = engine().time();
  IdleUntil(lifted + 2.0 + 1.0 + ge->CamBlendTime() + 0.1);
  auto finishes = TimesOf("stage", "phase", "finish");
  ASSERT_EQ(finishes.size(), 2u);
  const auto stage = Events("stage");
  const auto last = std::find_if(stage.rbegin(), stage.rend(),
                                 [](const auto& s) { return s["phase"] == "finish"; });
  EXPECT_EQ((*last)["grade"], ratio >= 0.95f ? 2 : 1) << "coverage " << ratio;
  const auto actions = Events("action");
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.back()["value"], (*last)["grade"]) << "the grade reaches the audience";
  EXPECT_FALSE(sm->Move);
}

// Level 5 sprays Blue and then paints the body: the hair keeps the dye to the end of the show,
// and the can is back in its place.
TEST_F(SprayStage, AfterTheStageTheHairKeepsTheDyeAndTheCanIsBack) {
  ASSERT_TRUE(PlayUntilPick(5));
  const int sprayStage = ge->OnStage();
  const gs::TexturePtr dye = ge->CurrentStage().hairPaintTexture;
  ASSERT_NE(dye, nullptr);
  gs::Object& blue = Can("Blue");
  const glm::vec3 place = blue.transform().position();
  content::AutoplayBot bot(engine());
  const int stages = static_cast<int>(ge->CurrentLevel()->stages.size());
  ASSERT_TRUE(RunUntilTrue([&] { return ge->OnStage() > sprayStage; }, 40.0,
                           [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  auto hairShows = [&] {
    const gs::TexturePtr& t = ge->hairRenderer->material()->mainTexture;
    return t == dye || (t && t->width() == dye->width() && t->pixels() == dye->pixels());
  };
  EXPECT_TRUE(hairShows());
  EXPECT_LT(glm::distance(blue.transform().position(), place), 1e-4f);
  EXPECT_FALSE(sm->Move);
  ASSERT_TRUE(RunUntilTrue([&] { return ge->OnStage() == stages; }, 60.0,
                           [&](gs::InputState& in, double now) { return bot.Apply(in, now); }));
  EXPECT_TRUE(hairShows()) << "the body stage took the dye off";
  auto grades = Events("stage");
  for (const auto& s : grades)
    if (s["phase"] == "finish" && s["index"] == sprayStage) {
      EXPECT_EQ(s["grade"], 3);
    }
  EXPECT_FALSE(TimesOf("haptic", "kind", "Success").empty());
}

// The painter's input hits the hair layer too (for the spray stage). While a face stage paints,
// a stroke over the fringe still reaches the face and the closed hair takes no paint. (Here the
// fringe lies within the painter's depth of the face, so this holds on the scene's geometry; the
// input's rule of looking through closed surfaces is pinned down by the platform's paint tests.)
TEST_F(SprayStage, TheClosedHairDoesNotSwallowFaceStrokes) {
  ASSERT_TRUE(PlayUntil(4, [] {
    GameEngine* g = GameEngine::Instance;
    return g && g->CurrentDotObj() && g->CurrentBrush() && g->CurrentBrush()->Activated();
  }));
  auto* input = engine().FindObjectOfType<gs::ScreenHitInput>();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input->layerMask & sm->hairMask, 0u) << "the input should also see the hair";
  gs::Camera* cam = gs::Camera::main();
  ASSERT_NE(cam, nullptr);
  // A point where the hair hangs in front of the face: the middle one of all such points (the
  // camera still drifts after the brush, so stay clear of the edges).
  std::vector<glm::vec2> overFace;
  auto rect = gs::ScreenRectOfObject(Hair());
  ASSERT_TRUE(rect.has_value());
  for (float y = (*rect).w; y > (*rect).y; y -= 4.0f)
    for (float x = (*rect).x; x < (*rect).z; x += 4.0f) {
      auto hits = gs::Physics::RaycastAll(cam->ScreenPointToRay(input->AimPoint({x, y})), 1000.0f,
                                          input->layerMask);
      if (hits.size() >= 2 && hits[0].object == &Hair() && hits[1].object == faceObject())
        overFace.emplace_back(x, y);
    }
  std::optional<glm::vec2> fringe;
  if (!overFace.empty()) fringe = overFace[overFace.size() / 2];
  ASSERT_TRUE(fringe.has_value()) << "no hair in front of the face on screen";
  // Paint a plain colour, so any face texel reached shows it.
  ge->painter->blendMode.kind = gs::BlendModeKind::Alpha;
  ge->painter->color = {0, 0, 0, 1};
  const auto face = ge->paintableTextures[0]->texture()->pixels();
  const auto hair = ge->paintableTextures[2]->texture()->pixels();
  Press(*fringe);
  EXPECT_TRUE(input->stroking());
  Hold(*fringe);
  Release(*fringe);
  EXPECT_NE(ge->paintableTextures[0]->texture()->pixels(), face)
      << "the stroke did not reach the face";
  EXPECT_EQ(ge->paintableTextures[2]->texture()->pixels(), hair) << "the closed hair took paint";
}

}  // namespace
}  // namespace scenario
