// Clumsy players on every stage of the shipped levels (painting, spraying and putting lenses in):
// strokes that leave the character over each screen edge, long holds in the corners, fast
// zig-zags, a scribble that never lifts, the stroke that once dragged the face camera onto the
// wall for good, and taps that land while a pick (a colour, a can, a lens) is still playing out.
// In every case the stage's area (the paint target, the hair target, the eyes), projected
// through the main camera each frame, never leaves the screen for more than half a second, the
// view comes back to the area once the finger lifts, and the stage still finishes when the bot
// takes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/scenes/busy_hint.h"
#include "content/scenes/paint_follow.h"
#include "framework/data_helper.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/lens_manager.h"
#include "game/tools/palette_manager.h"
#include "game/tools/spray_manager.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/paint/sphere_painter.h"
#include "platform/render/renderers.h"
#include "platform/ui/text.h"
#include "tests/common/sanitized.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxOutOfView = 0.5;  // seconds the target may be off screen in a row
constexpr float kNearTheArea = 0.45f;  // metres a slipping brush may stray from the area

// Where the finger is T seconds into a clumsy script on a screen of size S (nothing: lifted).
using Finger = std::function<std::optional<glm::vec2>(double t, glm::vec2 screen)>;

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, double t) {
  return a + (b - a) * static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// From the middle of the screen to the point EDGE (in screen shares) in 0.5 s, then held.
Finger StrokeOffTo(glm::vec2 edge) {
  return [edge](double t, glm::vec2 s) -> std::optional<glm::vec2> {
    return Lerp(s * 0.5f, glm::min(s * edge, s - glm::vec2(1.0f)), t / 0.5);
  };
}

// 2.5 s in each corner, lifting for 0.2 s between them.
std::optional<glm::vec2> HoldCorners(double t, glm::vec2 s) {
  const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int i = static_cast<int>(t / 2.7);
  if (i >= 4 || t - i * 2.7 > 2.5) return std::nullopt;  // lifted between corners
  return glm::min(corners[i] * s, s - glm::vec2(1.0f));
}

// Left to right and back across the middle at 600 px/s, 40 px lower each pass.
std::optional<glm::vec2> ZigZag(double t, glm::vec2 s) {
  const float left = 30.0f, right = s.x - 30.0f;
  const double pass = (right - left) / 600.0;
  const int n = static_cast<int>(t / pass);
  const double f = t / pass - n;
  const float x = n % 2 == 0 ? left + (right - left) * static_cast<float>(f)
                             : right - (right - left) * static_cast<float>(f);
  const float y = s.y * 0.62f - 40.0f * static_cast<float>(n % 8);
  return glm::vec2(x, y);
}

// Fast loops all over the screen without lifting.
std::optional<glm::vec2> Scribble(double t, glm::vec2 s) {
  const float u = static_cast<float>(t);
  return glm::vec2(s.x * (0.5f + 0.5f * std::sin(u * 7.3f)),
                   s.y * (0.5f + 0.5f * std::sin(u * 4.1f + 1.0f)));
}

// From (120, 420) right to (520, 460) in 20 px steps over 1 s, then held, on a 540 x 960
// screen (scaled to others).
std::optional<glm::vec2> SoftLockStroke(double t, glm::vec2 s) {
  const int step = std::min(20, static_cast<int>(t / 0.05));
  const glm::vec2 p(120.0f + 20.0f * step, 420.0f + 2.0f * step);
  return p * (s / glm::vec2(540.0f, 960.0f));
}

using glam::StageTypeEnum;

struct Case {
  const char* name;
  int levelNo;
  int stage;  // index of the stage played clumsily
  StageTypeEnum type;
  Finger finger;
  double seconds;  // how long the script runs
};

struct ShippedStage {
  int levelNo;
  int stage;
  StageTypeEnum type;
  std::string paintLine;
};

// Every stage of the shipped level assets, in play order (level N plays the N-th asset).
std::vector<ShippedStage> ShippedStages() {
  const std::string folder = GS_SOURCE_RESOURCES;
  std::ifstream listFile(folder + "/levels/LevelList.json");
  const auto list = nlohmann::json::parse(listFile);
  std::vector<ShippedStage> out;
  int levelNo = 0;
  for (const auto& name : list.at("levels")) {
    ++levelNo;
    std::ifstream levelFile(folder + "/" + name.get<std::string>() + ".json");
    const auto level = nlohmann::json::parse(levelFile);
    int stage = 0;
    for (const auto& s : level.at("stages")) {
      auto type = glam::TryParse<StageTypeEnum>(s.at("stageType").get<std::string>());
      if (type) out.push_back({levelNo, stage, *type, s.value("paintLine", "")});
      ++stage;
    }
  }
  return out;
}

// The sanitizer build plays a share of the table (every stage once, the scripts in turn): it
// looks for memory faults, which the same paths show in fewer cases; the optimised build plays
// every script on the first stage through each paint line (see StageCases).
constexpr bool kShareOfCases = gs::testing::kSanitized;

std::ostream& operator<<(std::ostream& os, const ShippedStage& s) {
  return os << "level " << s.levelNo << " stage " << s.stage << " (" << glam::NameOf(s.type) << ")";
}

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name << " on level " << c.levelNo << " stage " << c.stage << " ("
            << glam::NameOf(c.type) << ")";
}

class ClumsyPlayer : public GameTest {
 protected:
  glam::GameEngine& ge() { return *glam::GameEngine::Instance; }
  glm::vec2 ScreenSize() {
    return glm::vec2(static_cast<float>(gs::Screen::Width()),
                     static_cast<float>(gs::Screen::Height()));
  }

  // Starts the game at LEVELNO and lets the bot play until stage STAGE is in the state PRED
  // names.
  void PlayUntil(int levelNo, int stage, const std::function<bool()>& pred, const char* what) {
    StartGame();
    quorvel::DataHelper::SetLevelNo(levelNo);
    content::AutoplayBot bot(engine());
    ASSERT_TRUE(RunUntilTrue(
        [&] {
          auto* e = glam::GameEngine::Instance;
          return e && e->OnStage() == stage && pred();
        },
        120.0, [&](gs::InputState& in, double now) { return bot.Apply(in, now); }))
        << "level " << levelNo << " stage " << stage << " never reached " << what;
  }
  bool Painting() {
    glam::Brush* brush = ge().CurrentBrush();
    return ge().CurrentDotObj() && brush && brush->Activated() && ge().painter &&
           ge().painter->enabled();
  }
  // The stage's tool waits for the finger on the character.
  bool Ready(StageTypeEnum type) {
    switch (type) {
      case StageTypeEnum::PaintFace:
      case StageTypeEnum::PaintBody:
        return Painting();
      case StageTypeEnum::DyeHair:
        return glam::SprayManager::Instance && glam::SprayManager::Instance->Move &&
               ge().CurrentDotObj();
      case StageTypeEnum::PutLens:
        return glam::LensManager::Instance && glam::LensManager::Instance->Move &&
               !ge().OnBrushAnimation();
    }
    return false;
  }
  // The stage's pick listens, its order card shown.
  bool Picking(StageTypeEnum type) {
    bool listening = false;
    switch (type) {
      case StageTypeEnum::PaintFace:
      case StageTypeEnum::PaintBody:
        listening = glam::PaletteManager::Instance && glam::PaletteManager::Instance->Active;
        break;
      case StageTypeEnum::DyeHair:
        listening = glam::SprayManager::Instance && glam::SprayManager::Instance->Selection;
        break;
      case StageTypeEnum::PutLens:
        listening = glam::LensManager::Instance && glam::LensManager::Instance->Selection;
        break;
    }
    return listening && ge().OrderTextParent() && ge().OrderTextParent()->activeInHierarchy() &&
           !ge().OnBrushAnimation();
  }
  // What must stay in view: the paint target while painting, the hair while spraying, the eyes
  // while putting lenses in (the hair and lens targets are masks, not where they are drawn).
  gs::Object* Area() {
    switch (ge().CurrentStage().stageType) {
      case StageTypeEnum::PaintFace:
      case StageTypeEnum::PaintBody:
        return ge().CurrentDotObj();
      case StageTypeEnum::DyeHair:
        return ge().CurrentDotObj() && ge().hairRenderer ? &ge().hairRenderer->gameObject()
                                                         : nullptr;
      case StageTypeEnum::PutLens:
        return ge().CurrentDotObj() && ge().eyeRenderer ? &ge().eyeRenderer->gameObject() : nullptr;
    }
    return nullptr;
  }

  // The area's screen rectangle overlaps the screen.
  bool TargetInView() {
    gs::Object* dot = Area();
    if (!dot) return true;  // nothing to lose while no target is out
    auto rect = gs::ScreenRectOfObject(*dot);
    if (!rect) return false;
    const glm::vec2 s = ScreenSize();
    return rect->z > 0 && rect->w > 0 && rect->x < s.x && rect->y < s.y;
  }
  // The middle of the area's screen rectangle.
  std::optional<glm::vec2> TargetMiddle() {
    gs::Object* dot = Area();
    auto rect = dot ? gs::ScreenRectOfObject(*dot) : std::nullopt;
    if (!rect) return std::nullopt;
    return glm::vec2((rect->x + rect->z) * 0.5f, (rect->y + rect->w) * 0.5f);
  }
  // Called after every frame: counts how long the area has been out of view while the stage's
  // tool is in hand.
  void WatchTarget() {
    if (!glam::GameEngine::Instance) return;
    if (!Ready(ge().CurrentStage().stageType)) {
      _outFor = 0;
      return;
    }
    gs::Object* dot = ge().CurrentDotObj();
    glam::Brush* brush = ge().CurrentBrush();
    if (dot && brush && brush->Activated())
      _farthestBrush = std::max(_farthestBrush, glm::distance(brush->transform().position(),
                                                              content::MeshBoundsCentre(*dot)));
    if (TargetInView()) {
      _outFor = 0;
      return;
    }
    _outFor += kFrame;
    _longestOut = std::max(_longestOut, _outFor);
  }

  // One frame with the finger at AT (or lifted), pressed and released as it changes.
  void FingerFrame(std::optional<glm::vec2> at) {
    gs::InputState state;
    state.pointerPressed = at && !_down;
    state.pointerReleased = !at && _down;
    state.pointerHeld = at.has_value();
    state.pointer = at ? *at : _last;
    if (at) _last = *at;
    _down = at.has_value();
    RunUntilTrue([] { return true; }, 1.0,
                 [&](gs::InputState& in, double) {
                   in = state;
                   return true;
                 });
    WatchTarget();
  }
  // Plays FINGER for SECONDS, then lifts it.
  void Play(const Finger& finger, double seconds) {
    const double start = engine().time();
    const glm::vec2 s = ScreenSize();
    while (engine().time() - start < seconds) FingerFrame(finger(engine().time() - start, s));
    FingerFrame(std::nullopt);
  }
  // Frames with the finger up.
  void Idle(double seconds) {
    const double end = engine().time() + seconds;
    while (engine().time() < end) FingerFrame(std::nullopt);
  }
  // A fresh bot plays on until stage STAGE has finished (at most LIMIT seconds); its grade, or
  // nothing.
  std::optional<int> BotFinishes(int stage, double limit) {
    content::AutoplayBot bot(engine());
    auto finished = [&]() -> std::optional<int> {
      for (const auto& s : Events("stage"))
        if (s["phase"] == "finish" && s["index"] == stage) return s["grade"].get<int>();
      return std::nullopt;
    };
    RunUntilTrue(
        [&] {
          WatchTarget();
          return finished().has_value();
        },
        limit, [&](gs::InputState& in, double now) { return bot.Apply(in, now); });
    return finished();
  }

  double _outFor = 0;
  double _longestOut = 0;
  float _farthestBrush = 0;  // metres between the painting brush and its area's middle
  bool _down = false;
  glm::vec2 _last{0.0f};
};

class ClumsyStage : public ClumsyPlayer, public ::testing::WithParamInterface<Case> {};

TEST_P(ClumsyStage, AreaStaysInViewAndTheStageStillFinishes) {
  const Case& c = GetParam();
  PlayUntil(
      c.levelNo, c.stage, [&] { return Ready(c.type); }, "its tool in hand");
  if (HasFatalFailure()) return;
  ASSERT_NE(Area(), nullptr);
  const std::string target = Area()->name();
  // Where the area sits in a view left alone.
  Idle(2.0);
  ASSERT_NE(Area(), nullptr);
  const std::optional<glm::vec2> rest = TargetMiddle();
  ASSERT_TRUE(rest.has_value()) << target << " is not on screen before any stroke";

  Play(c.finger, c.seconds);
  EXPECT_LE(_longestOut, kMaxOutOfView) << target << " left the view for " << _longestOut << " s";
  // A brush that slips off the skin rests on the backdrop right around the character.
  EXPECT_LT(_farthestBrush, kNearTheArea) << target << ": the brush strayed " << _farthestBrush;

  // With the finger up the view settles back on the marked area (within the 2 s a lifted finger
  // has before a well covered stage ends; a fumble that painted it all may end it sooner).
  Idle(1.8);
  if (Area() && ge().OnStage() == c.stage) {
    const std::optional<glm::vec2> back = TargetMiddle();
    ASSERT_TRUE(back.has_value()) << target << " is not on screen after the strokes";
    const float near = 0.06f * ScreenSize().y;
    EXPECT_NEAR(back->x, rest->x, near) << target << " is not back in the middle";
    EXPECT_NEAR(back->y, rest->y, near) << target << " is not back in the middle";
  }

  auto grade = BotFinishes(c.stage, 40.0);
  ASSERT_TRUE(grade.has_value()) << target << " never finished after the clumsy strokes";
  EXPECT_GE(*grade, 1);
  EXPECT_LE(_longestOut, kMaxOutOfView) << target << " left the view for " << _longestOut << " s";
}

std::vector<Case> StageCases() {
  struct Script {
    const char* name;
    Finger finger;
    double seconds;
  };
  const Script scripts[] = {
      {"OffLeftEdge", StrokeOffTo({0.0f, 0.5f}), 2.0},
      {"OffRightEdge", StrokeOffTo({1.0f, 0.5f}), 2.0},
      {"OffTopEdge", StrokeOffTo({0.5f, 1.0f}), 2.0},
      {"OffBottomEdge", StrokeOffTo({0.5f, 0.0f}), 2.0},
      {"HoldCorners", HoldCorners, 10.8},
      {"ZigZag600", ZigZag, 8.0},
      {"Scribble", Scribble, 6.0},
      {"SoftLockStroke", SoftLockStroke, 5.0},
  };
  const std::size_t scriptCount = std::size(scripts);
  std::vector<Case> cases;
  std::size_t n = 0;
  // The first stage through each paint line (each stage kind and design, the hair and the eyes)
  // meets every script; the later stages through the same line, which differ only in colours and
  // in what was painted before, meet the scripts in turn. Twenty levels of every script on every
  // stage would be several hundred cases that repeat the same areas and cameras.
  std::vector<std::string> linesMet;
  for (const ShippedStage& st : ShippedStages()) {
    const bool firstThroughLine =
        std::find(linesMet.begin(), linesMet.end(), st.paintLine) == linesMet.end();
    if (firstThroughLine) linesMet.push_back(st.paintLine);
    for (std::size_t i = 0; i < scriptCount; ++i) {
      if ((kShareOfCases || !firstThroughLine) && i != n % scriptCount) continue;
      const Script& sc = scripts[i];
      cases.push_back({sc.name, st.levelNo, st.stage, st.type, sc.finger, sc.seconds});
    }
    ++n;
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ClumsyStage, ::testing::ValuesIn(StageCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name) + "_Level" +
                                  std::to_string(info.param.levelNo) + "_Stage" +
                                  std::to_string(info.param.stage);
                         });

// A finger held still off the middle of the area paints one spot: the view settles instead of
// sliding away under it.
class SteadyFinger : public ClumsyPlayer,
                     public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SteadyFinger, AFingerHeldStillPaintsASteadySpot) {
  const auto [levelNo, stage] = GetParam();
  PlayUntil(
      levelNo, stage, [this] { return Painting(); }, "painting");
  if (HasFatalFailure()) return;
  const std::optional<glm::vec2> middle = TargetMiddle();
  ASSERT_TRUE(middle.has_value());
  // A little left of and above the middle of the marked area.
  const glm::vec2 at = *middle + glm::vec2(-0.08f, 0.05f) * ScreenSize();
  const glam::Brush& brush = *ge().CurrentBrush();
  for (int i = 0; i < 300; ++i) FingerFrame(at);  // 5 s
  const glm::vec3 settled = brush.transform().position();
  for (int i = 0; i < 60; ++i) FingerFrame(at);  // 1 s more
  EXPECT_LT(glm::distance(brush.transform().position(), settled), 0.002f)
      << "the spot under a still finger keeps sliding";
  EXPECT_LE(_longestOut, kMaxOutOfView);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyFinger,
                         ::testing::Values(std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1},
                                           std::pair{6, 0}, std::pair{6, 1}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return "Level" + std::to_string(info.param.first) + "_Stage" +
                                  std::to_string(info.param.second);
                         });

// Taps on every choice (palette colours, cans, lenses) while the first right pick is still
// playing out are dropped: one right pick is counted, nothing is shaken, and the stage goes on to
// finish.
class ClumsyPicking : public ClumsyPlayer, public ::testing::WithParamInterface<ShippedStage> {};

TEST_P(ClumsyPicking, TapsDuringAPickAreDroppedAndTheStageStillFinishes) {
  const ShippedStage st = GetParam();
  PlayUntil(
      st.levelNo, st.stage, [&] { return Picking(st.type); }, "its pick");
  if (HasFatalFailure()) return;
  const std::size_t actionsBefore = Events("action").size();
  const glam::StageDetails& stage = ge().CurrentStage();
  std::string holder, first;
  std::span<const std::string_view> all;
  switch (st.type) {
    case StageTypeEnum::PaintFace:
    case StageTypeEnum::PaintBody:
      holder = "palette/";
      first = glam::NameOf(stage.paintColors.at(0));
      all = glam::MemberNames<glam::PaintColorEnum>();
      break;
    case StageTypeEnum::DyeHair:
      holder = "sprayHolder/";
      first = glam::NameOf(stage.sprayColor);
      all = glam::MemberNames<glam::SprayColorEnum>();
      break;
    case StageTypeEnum::PutLens:
      holder = "lensTray/";
      first = glam::NameOf(stage.lens);
      all = glam::MemberNames<glam::LensEnum>();
      break;
  }
  auto centre = [&](std::string_view name) -> std::optional<glm::vec2> {
    auto rect = gs::LocateObjectOnScreen(engine(), holder + std::string(name));
    if (!rect) return std::nullopt;
    return glm::vec2((rect->x + rect->z) * 0.5f, (rect->y + rect->w) * 0.5f);
  };
  auto tap = [&](glm::vec2 at) {
    FingerFrame(at);
    FingerFrame(std::nullopt);
  };
  const auto right = centre(first);
  ASSERT_TRUE(right.has_value()) << first << " is not on screen";
  auto* hint = engine().FindObjectOfType<content::BusyHint>();
  ASSERT_NE(hint, nullptr) << "the HUD has no pill for taps during a pick";
  const int hintsBefore = hint->TimesShown();
  tap(*right);
  EXPECT_EQ(hint->TimesShown(), hintsBefore) << "the tap that starts the pick is told to wait";
  // Every other choice (and the same one again) within the next moments.
  for (std::string_view name : all)
    if (auto at = centre(name)) tap(*at);
  EXPECT_GT(hint->TimesShown(), hintsBefore) << "a tap during the pick was dropped without a word";
  ASSERT_NE(hint->label, nullptr);
  EXPECT_EQ(hint->label->text(), content::BusyHint::TextForStage());
  Idle(0.9);
  std::size_t actions = Events("action").size() - actionsBefore;
  EXPECT_EQ(actions, 1u) << "the taps during the pick were not all dropped";

  auto grade = BotFinishes(st.stage, 40.0);
  ASSERT_TRUE(grade.has_value()) << "the stage never finished after the extra taps";
  EXPECT_LE(_longestOut, kMaxOutOfView);
}

// The first stage of each kind in the shipped levels.
std::vector<ShippedStage> FirstOfEachKind() {
  std::vector<ShippedStage> out;
  for (const ShippedStage& st : ShippedStages())
    if (std::none_of(out.begin(), out.end(),
                     [&](const ShippedStage& o) { return o.type == st.type; }))
      out.push_back(st);
  return out;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ClumsyPicking, ::testing::ValuesIn(FirstOfEachKind()),
                         [](const ::testing::TestParamInfo<ShippedStage>& info) {
                           return std::string(glam::NameOf(info.param.type)) + "_Level" +
                                  std::to_string(info.param.levelNo) + "_Stage" +
                                  std::to_string(info.param.stage);
                         });

}  // namespace
}  // namespace scenario
