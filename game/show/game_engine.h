// GameEngine: the stage flow controller of a level scene. It picks the level's content from the
// player's level number, runs the stages in order (camera plan, stage routines, grading), makes
// the character react, and is the hub the stage tools and the HUD call into.
//
// Split over several files: game_engine.cpp (lifecycle and stage flow), painting_stage.cpp
// (palette picks, painting and its finish), expressions.cpp (face blend shapes and the camera
// shake), lens_stage.cpp (the lens stage), spray_stage.cpp (the spray stage), tool_pick.cpp (the
// pick animation those two share).
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/show/level_detail.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace gs {
class Animator;
class Object;
class RectTransform;
class SkinnedMeshRenderer;
class Text;
class VirtualCamera;
class PaintableTexture;
class SpherePainter;
}  // namespace gs

namespace glam {

class Brush;
class CanvasController;
class LensManager;
class PaletteManager;
class SprayManager;

// Indexes into GameEngine::stageCameras.
enum StageCamera : int {
  kCamMain = 0,
  kCamFace = 1,
  kCamBody = 2,
  kCamEye = 3,
  kCamLens = 4,
  kCamPalette = 5,
  kCamHair = 6,
  kCamSprayHolder = 7,
};

// The three camera priorities the show uses.
inline constexpr int kPriorityParked = 9;
inline constexpr int kPriorityMain = 10;
inline constexpr int kPriorityLive = 11;

// The paint groups of paintable textures: open for the painter, and closed.
inline constexpr int kPaintGroupOpen = 0;
inline constexpr int kPaintGroupClosed = -1;

class GameEngine : public gs::Behaviour<GameEngine> {
 public:
  // The controller of the loaded level; set on creation, overwritten by the next level's.
  static GameEngine* Instance;

  // Raised after each player action and each finished stage: 1 right colour, 2 right lens or
  // can and each lens put, 0 after every camera shake, the grade 1..3 when a stage finishes.
  gs::Event<int> OnActionDone;

  // ---- design-time values (set by the scene; the code never writes them)
  float paintingCamDamping = 0;
  gs::Animator* anim = nullptr;
  // Face, Body, Hair.
  std::vector<gs::PaintableTexture*> paintableTextures;
  // All level designs, in play order; at least one.
  std::vector<LevelDetail> levelDetails;
  // Main, Face, Body, Eye, Lens, Palette, Hair, SprayHolder.
  std::vector<gs::VirtualCamera*> stageCameras;
  gs::Text* orderText = nullptr;
  std::string orderString;
  gs::Text* startComment = nullptr;
  gs::SpherePainter* painter = nullptr;
  // Makes a painting look from its name. When set, the levels hold only small named stand-ins
  // for the face and body looks: the stage being played gets its look from here as it starts and
  // lets it go once its paint is in the paintable texture.
  std::function<gs::TexturePtr(std::string_view)> lookByName;
  gs::SkinnedMeshRenderer* eyeRenderer = nullptr;  // materials 0 and 1: left, right
  gs::SkinnedMeshRenderer* hairRenderer = nullptr;
  gs::SkinnedMeshRenderer* faceRenderer =
      nullptr;  // blend shapes 0 sad, 1 eyes shut, 2 smile, 4 surprise
  bool isHandOn = false;
  gs::RectTransform* handImage = nullptr;

  GameEngine() = default;
  GameEngine(const GameEngine& other);
  ~GameEngine() override;

  // ---- read by others
  // Index of the current stage; written only here.
  int OnStage() const { return _onStage; }
  const LevelDetail* CurrentLevel() const { return _currentLevel; }
  int CurrentLevelIndex() const { return _currentLevelIndex; }
  const StageDetails& CurrentStage() const { return _currentStage; }
  Brush* CurrentBrush() const { return _currentBrush; }
  gs::Object* CurrentDotObj() const;
  bool OnBrushAnimation() const { return _onBrushAnimation; }
  const std::vector<std::string>& OrderColorList() const { return _orderColorList; }
  float CamBlendTime() const { return _camBlendTime; }
  gs::Object* OrderTextParent() const { return _orderTextParent; }

  // ---- stage flow
  void StartGame();
  void StartStage();
  void StageFinished(int success);
  void FixCameraPriority();
  void SetCameraDamping(bool finished);
  gs::Routine EndStageFail();
  void CloseAllPaintableTextures();

  // ---- painting stage
  gs::Routine ChangeToPalette();
  void SetColorOrderText();
  void ColorSelected(gs::Object& color);
  gs::Routine ColorSelectionEnded();
  void StartPaint();
  gs::Routine PaintFinished(float perc);

  // ---- lens stage (lens_stage.cpp)
  gs::Routine ChangeToLens();
  void LensSelected(gs::Object& lens);
  void LensPut(int i);
  gs::Routine LensPutEnded();

  // ---- spray stage (spray_stage.cpp)
  gs::Routine ChangeToSpray();
  void SpraySelected(gs::Object& spray);

  // ---- expressions and camera effects
  void Blink(int loop);
  void GetHappy(bool back);
  void GetSad();
  void Surprised();
  gs::Routine ShakeCam();

  // "StartStage", "StartGame" (delayed calls by name).
  bool CallMethod(std::string_view name) override;
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetLevel();
  // The pick of the lens and spray stages, ignored while a pick is played out: the order card
  // hides and TOOL rises by LIFT (local y) over 0.5 s; a right one then plays MediumImpact,
  // raises 2 and calls ON RIGHT; a wrong one shakes with the camera and drops back, and the
  // order card returns. Picks are blocked for 1 s / 1.5 s.
  void PlayToolPick(gs::Object& tool, bool right, float lift, std::function<void()> onRight);
  // Places the current stage's paint target at this object's position, with its own rotation.
  void PlacePaintTarget();
  // The right lens has been lifted: close in on the eyes and send it and its copy to standby.
  void LensSelectionEnded(gs::Object& lens);
  // The right can has been lifted: set the painter up for spraying and fly the can in.
  void SpraySelectionEnded(gs::Object& spray);
  // Makes camera K the live one (FixCameraPriority, then K to 11).
  void MakeLive(int k);
  void SetPaintGroup(int texture, int group);
  // Gives the hair renderer's first material slot a copy of its material with TEXTURE.
  void SetHairTexture(const gs::TexturePtr& texture);
  // Tweens a fresh integer weight of face blend shape INDEX from 0 to TARGET.
  void TweenBlendShape(int index, int target, float duration, int loops, float delay,
                       std::function<void()> onComplete);
  // Tweens WEIGHT (an integer owned by the caller) to TARGET, writing it into face blend shape 1.
  void TweenEyesShut(std::shared_ptr<int> weight, int target, float duration);
  void ClearCurrentDotObj();
  // Raises OnActionDone (and writes the "action" trace event).
  void RaiseActionDone(int value);

  CanvasController* _canvasController = nullptr;
  PaletteManager* _paletteManager = nullptr;
  LensManager* _lensManager = nullptr;
  SprayManager* _sprayManager = nullptr;
  float _camBlendTime = 0;
  int _onStage = 0;
  bool _onBrushAnimation = false;
  std::vector<std::string> _orderColorList;
  const LevelDetail* _currentLevel = nullptr;
  int _currentLevelIndex = -1;
  StageDetails _currentStage;
  Brush* _currentBrush = nullptr;
  std::weak_ptr<gs::Object> _currentDotObj;
  gs::Object* _orderTextParent = nullptr;
  gs::SubscriptionId _levelStartedSubscription = 0;
  bool _subscribed = false;
};

}  // namespace glam
