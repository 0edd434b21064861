// A small level scene for the game-logic tests, registered under the catalogue's level scene
// names so the framework's level loading brings it up: the eight stage cameras on one pose, a
// palette with one collider object per colour, the two brushes, a paintable face quad with blend
// shapes, the painter, paint-target templates with a coverage meter, and the stream HUD with
// every widget the controller refers to. The tests drive it through the headless frame loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/show/level_detail.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gs {
class PaintableTexture;
class VirtualCamera;
}  // namespace gs

namespace glam {
class CanvasController;
class GameEngine;
}  // namespace glam

namespace showtest {

// Layers of the fixture scene.
constexpr int kFaceLayer = 8;
constexpr int kPaletteLayer = 9;
constexpr int kBackdropLayer = 10;

// Side of the face's paintable texture in texels; the coverage meter's maxCount is its area.
constexpr int kFaceTexels = 10;

struct StageSpec {
  glam::StageTypeEnum type = glam::StageTypeEnum::PaintFace;
  std::vector<glam::PaintColorEnum> colors{glam::PaintColorEnum::Red};
  std::string paintLine = "FaceLine";  // FaceLine, FaceLineFull, FaceLinefull, BodyLine
  glam::BrushType brush = glam::BrushType::Small;
};

struct LevelSpec {
  std::vector<StageSpec> stages;
  std::vector<int> start{100, 100, 100};
};

// What the next fixture scene is built with.
struct SceneConfig {
  std::vector<LevelSpec> levels{LevelSpec{{StageSpec{}}}};
  float blendTime = 1.0f;
  bool isHandOn = true;
  int segments = 6;
  std::string orderString = "PICK: ";
  // The screen-hit input paints the face (otherwise it aims at nothing and tests set coverage).
  bool paintByInput = false;
};

class ShowTest : public ::testing::Test {
 public:
  static SceneConfig& Config();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the level scene of the stored level number through the framework and runs frames
  // until its controller has had its first frame.
  void LoadLevel();
  // Taps the HUD's start and runs until LevelStarted has started stage 0.
  void StartLevel();

  // Loads a one-stage level asking for COLORS, starts it and runs until the palette listens.
  void StartPaintingStage(std::vector<glam::PaintColorEnum> colors,
                          std::string paintLine = "FaceLine",
                          glam::StageTypeEnum type = glam::StageTypeEnum::PaintFace);
  // Picks every asked-for colour in turn, then runs until the paint target is placed.
  void PickAll();

  // One frame of 1/60 s with INPUT.
  void Frame(const gs::InputState& input = {});
  void Frames(int count);
  // Runs frames until the frame at game time T (within half a frame) has run.
  void RunTo(double t);
  bool RunUntil(const std::function<bool()>& pred, int limit = 1200);
  // A press and release at a screen point, in one frame each; returns the time of the press.
  double Tap(glm::vec2 screen);
  // Taps a palette colour by its name.
  double TapColor(const std::string& name);
  void PressKey(int key);
  // Frames with the pointer held still at POINT.
  void Hold(glm::vec2 point, int frames);

  glm::vec2 ScreenOf(const std::string& objectName) const;
  // Sets the face texture so that RATIO of its texels differ from white.
  void SetCoverage(float ratio);

  glam::GameEngine& ge() const;
  glam::CanvasController& hud() const;
  gs::VirtualCamera& Cam(int index) const;
  gs::Object& Find(const std::string& name) const;
  double Now() const;

  // Trace events called NAME, in order (each with its "t").
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const;
  // The "state" of the last level-state event ("" before any).
  std::string LastState() const;
  // Values of the "action" events, in order.
  std::vector<int> Actions() const;
  // Times of the events called NAME whose FIELD equals VALUE.
  std::vector<double> TimesOf(const std::string& name, const std::string& field,
                              const std::string& value) const;

  std::string _dataDir;
  std::optional<gs::Engine> _engine;
  std::vector<nlohmann::ordered_json> _trace;
  std::optional<gs::LogCapture> _log;
};

}  // namespace showtest
