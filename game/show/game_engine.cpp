// GameEngine: lifecycle, level choice, the stage flow, the camera plan and the developer keys.
#include "game/show/game_engine.h"

#include <stdexcept>

#include "framework/data_helper.h"
#include "framework/haptic_manager.h"
#include "framework/sound_manager.h"
#include "game/hud/canvas_controller.h"
#include "game/tools/brush.h"
#include "game/tools/lens_manager.h"
#include "game/tools/palette_manager.h"
#include "game/tools/spray_manager.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/sphere_painter.h"
#include "platform/render/renderers.h"
#include "platform/services/app_settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace glam {

using quorvel::HapticKind;
using quorvel::HapticManager;

// Picks the level on creation, then waits for the HUD's level-started event to begin the first
// stage. StartStage launches the routine that fits the stage type; StageFinished or EndStageFail
// later advances the index and leads back to StartStage, until the index passes the last stage and
// the ending plays. _currentLevel stays null when no level could be chosen, and Start, StartStage
// and Update check it before doing their work. Cameras are switched through priorities alone.
GameEngine* GameEngine::Instance = nullptr;

// Copies the design-time values only; stage index, subscription, event listeners and tool pointers
// start at their defaults. _currentLevel must not be copied, since it points into the other
// object's levelDetails. The copied scene pointers still name the source's objects until
// RemapReferences runs.
GameEngine::GameEngine(const GameEngine& other)
    : Behaviour(other),
      paintingCamDamping(other.paintingCamDamping),
      anim(other.anim),
      paintableTextures(other.paintableTextures),
      levelDetails(other.levelDetails),
      stageCameras(other.stageCameras),
      orderText(other.orderText),
      orderString(other.orderString),
      startComment(other.startComment),
      painter(other.painter),
      lookByName(other.lookByName),
      eyeRenderer(other.eyeRenderer),
      hairRenderer(other.hairRenderer),
      faceRenderer(other.faceRenderer),
      isHandOn(other.isHandOn),
      handImage(other.handImage) {}

GameEngine::~GameEngine() {
  // A newer controller may already have replaced Instance, and its entry must survive this
  // destructor.
  if (Instance == this) Instance = nullptr;
}

gs::Object* GameEngine::CurrentDotObj() const {
  // An object marked destroyed can still be held by someone, so a successful lock alone does not
  // prove it usable.
  auto dot = _currentDotObj.lock();
  return dot && !dot->IsDestroyed() ? dot.get() : nullptr;
}

void GameEngine::ClearCurrentDotObj() {
  if (gs::Object* dot = CurrentDotObj()) gameObject().engine().Destroy(*dot);
  _currentDotObj.reset();
}

// ---------------------------------------------------------------- creation and set-up

void GameEngine::Awake() {
  Instance = this;
  // Must come first, because the lines below dereference _currentLevel. If it throws, the pointer
  // stays null and Start disables this controller.
  SetLevel();
  if (_currentLevel->table) gameObject().engine().Instantiate(*_currentLevel->table);
  if (_currentLevelIndex == 2) SetHairTexture(_currentLevel->hairDefaultTexture);
  CloseAllPaintableTextures();
}

void GameEngine::SetLevel() {
  const int n = quorvel::DataHelper::LevelNo();
  const int count = static_cast<int>(levelDetails.size());
  if (count == 0) throw std::out_of_range("GameEngine: levelDetails is empty");
  // Level numbers start at 1 and wrap around the designs: with 5 designs, level 5 gives index 4
  // and level 6 gives index 0 again. Level 0 gives -1 and throws below.
  const int i = (n - 1) % count;  // truncating: a level number below 1 gives a negative index
  if (i < 0)
    throw std::out_of_range("GameEngine: level number " + std::to_string(n) +
                            " gives no level index");
  _currentLevelIndex = i;
  // Points into the vector, so levelDetails must not grow or be reassigned from here on.
  _currentLevel = &levelDetails[static_cast<std::size_t>(i)];
}

void GameEngine::SetHairTexture(const gs::TexturePtr& texture) {
  if (!hairRenderer || !hairRenderer->material()) return;
  // The renderer gets its own copy: the shared material asset stays as designed.
  auto material = std::make_shared<gs::Material>(*hairRenderer->material());
  material->mainTexture = texture;
  hairRenderer->SetMaterial(std::move(material));
}

void GameEngine::Start() {
  if (!_currentLevel) {
    // The level could not be chosen (the error is in the log): this controller stays idle.
    SetEnabled(false);
    return;
  }
  _canvasController = CanvasController::Instance;
  _paletteManager = PaletteManager::Instance;
  _lensManager = LensManager::Instance;
  _sprayManager = SprayManager::Instance;

  // Stays 0 without a main camera or a brain on it; the routines that wait for a camera blend then
  // wait zero seconds.
  _camBlendTime = 0;
  if (gs::Camera* main = gs::Camera::main())
    if (auto* brain = main->gameObject().GetComponent<gs::CameraBrain>())
      _camBlendTime = brain->DefaultBlendTime();

  if (_canvasController) {
    _levelStartedSubscription = _canvasController->LevelStarted.Subscribe([this] { StartGame(); });
    _subscribed = true;
  }
  if (startComment) startComment->SetText(_currentLevel->startComment);
  // The order text's grandparent is the object the stages show and hide as a whole.
  if (orderText && orderText->gameObject().parent())
    _orderTextParent = orderText->gameObject().parent()->parent();
  if (_canvasController) _canvasController->SetUI(*_currentLevel);
}

void GameEngine::OnDisable() {
  // The stored pointer is compared with the current instance before it is followed, so a HUD that
  // has since been replaced is not touched.
  if (_subscribed && CanvasController::Instance == _canvasController && _canvasController)
    _canvasController->LevelStarted.Unsubscribe(_levelStartedSubscription);
  _subscribed = false;
}

void GameEngine::CloseAllPaintableTextures() {
  for (gs::PaintableTexture* t : paintableTextures)
    if (t) t->group = kPaintGroupClosed;
}

void GameEngine::SetPaintGroup(int texture, int group) {
  if (texture < static_cast<int>(paintableTextures.size()))
    if (gs::PaintableTexture* t = paintableTextures[static_cast<std::size_t>(texture)])
      t->group = group;
}

// ---------------------------------------------------------------- stage flow

void GameEngine::StartGame() {
  StartStage();
}

void GameEngine::StartStage() {
  if (!_currentLevel) return;
  const auto& stages = _currentLevel->stages;
  if (_onStage >= static_cast<int>(stages.size())) {
    // The show is over (repeated developer keys can push the index past the end: same ending).
    if (_canvasController) _canvasController->LevelCompleted(false);
    if (_canvasController && _canvasController->Win) GetHappy(false);
    Blink(-1);
    if (anim) anim->SetTrigger("Win");
    HapticManager::Play(HapticKind::Success);
    return;
  }
  _currentStage = stages[static_cast<std::size_t>(_onStage)];
  if (lookByName)
    for (gs::TexturePtr* look : {&_currentStage.facePaintTexture, &_currentStage.bodyPaintTexture})
      if (*look)
        if (gs::TexturePtr made = lookByName((*look)->name())) *look = std::move(made);
  gs::Trace::Emit("stage", {{"phase", "start"},
                            {"index", _onStage},
                            {"type", std::string(NameOf(_currentStage.stageType))}});
  // The HUD takes the segment from OnStage(), so this needs an index inside the stage list and
  // comes after the ending check.
  if (_canvasController) _canvasController->FillStage(false, false, 0);
  GetHappy(true);

  const char* tag = _currentStage.brushType == BrushType::Small ? "SmallBrush" : "BigBrush";
  gs::Object* brushObject = gameObject().engine().FindWithTag(tag);
  // Null when no object has the tag or it carries no Brush; later uses test for that.
  _currentBrush = brushObject ? brushObject->GetComponent<Brush>() : nullptr;

  switch (_currentStage.stageType) {
    case StageTypeEnum::PaintFace:
    case StageTypeEnum::PaintBody:
      StartRoutine(ChangeToPalette());
      break;
    case StageTypeEnum::DyeHair:
      StartRoutine(ChangeToSpray());
      break;
    case StageTypeEnum::PutLens:
      StartRoutine(ChangeToLens());
      break;
  }
  HapticManager::Play(HapticKind::MediumImpact);
}

void GameEngine::StageFinished(int success) {
  gs::Trace::Emit("stage", {{"phase", "finish"}, {"index", _onStage}, {"grade", success}});
  // From here OnStage() names the next stage. The trace above still reports the finished one, and
  // a caller that wants to fill the finished segment must do so before calling this method.
  ++_onStage;
  quorvel::SoundManager::Play(gs::Sound::StageDone);
  if (_canvasController) _canvasController->StageCompleted(static_cast<float>(success), 0.0f);
  RaiseActionDone(success);
  Blink(2);
  GetHappy(false);
  // The delayed call is made by name and arrives through CallMethod, so the string has to match
  // there. The index is already advanced, so it starts the next stage or the ending.
  Invoke("StartStage", 1.0);
  if (anim) anim->SetTrigger("Win");
}

void GameEngine::RaiseActionDone(int value) {
  gs::Trace::Emit("action", {{"value", value}});
  OnActionDone.Raise(value);
}

void GameEngine::FixCameraPriority() {
  for (gs::VirtualCamera* cam : stageCameras)
    if (cam) cam->SetPriority(kPriorityParked);
  if (!stageCameras.empty() && stageCameras[kCamMain])
    stageCameras[kCamMain]->SetPriority(kPriorityMain);
}

void GameEngine::MakeLive(int k) {
  // Parking every camera first leaves at most one at the live priority, which ShakeCam looks for.
  // MakeLive(kCamLens) gives Lens 11, Main 10 and the rest 9; if slot K is missing or null, Main
  // leads with 10.
  FixCameraPriority();
  if (k < static_cast<int>(stageCameras.size()) && stageCameras[static_cast<std::size_t>(k)])
    stageCameras[static_cast<std::size_t>(k)]->SetPriority(kPriorityLive);
}

void GameEngine::SetCameraDamping(bool finished) {
  const float d = finished ? 0.0f : paintingCamDamping;
  // Only the face and hair cameras are damped; the others keep their own settings.
  for (int k : {static_cast<int>(kCamFace), static_cast<int>(kCamHair)}) {
    if (k >= static_cast<int>(stageCameras.size())) continue;
    if (gs::VirtualCamera* cam = stageCameras[static_cast<std::size_t>(k)]) {
      cam->transposer.xDamping = d;
      cam->transposer.yDamping = d;
      cam->transposer.zDamping = d;
    }
  }
}

gs::Routine GameEngine::EndStageFail() {
  gs::Trace::Emit("stage", {{"phase", "fail"}, {"index", _onStage}});
  // Shared by both eye tweens below, so the second starts from the closed weight the first one
  // reached and not from 0.
  auto weight = std::make_shared<int>(0);
  MakeLive(kCamMain);
  ClearCurrentDotObj();
  if (_currentBrush && _currentBrush->Activated())
    _currentBrush->SetBrushActive(false, StageTypeEnum::PaintFace, 1);
  if (_sprayManager) _sprayManager->GoToDefault();
  // Lets the blend to the main camera run out before the character reacts. ShakeCam also relies on
  // the main camera being live by then.
  co_await gs::Wait{_camBlendTime};

  if (anim) anim->SetTrigger("Angry");
  GetSad();
  TweenEyesShut(weight, 100, 0.5f);
  StartRoutine(ShakeCam());
  CloseAllPaintableTextures();
  // The reaction lasts three blend times: 6 s for a blend of 2 s.
  co_await gs::Wait{3.0 * _camBlendTime};

  TweenEyesShut(weight, 0, 0.5f);
  // A failed stage skips StageFinished, so no grade is raised and the next stage starts without
  // the 1 s delay.
  ++_onStage;
  StartStage();
}

// ---------------------------------------------------------------- every frame

void GameEngine::Update() {
  if (!_currentLevel) return;
  if (gs::Application::DeveloperMode()) {
    if (gs::Input::GetKeyDown('F')) {
      StartRoutine(EndStageFail());
      // StartStage reads Win at the ending, so a show failed this way closes without the smile.
      if (_canvasController) _canvasController->Win = false;
    }
    if (gs::Input::GetKeyDown('W')) StartRoutine(PaintFinished(1.0f));
  }
  if (!isHandOn || !handImage) return;
  if (gs::Input::GetPointer(0)) {
    handImage->gameObject().SetActive(true);
    glm::vec2 p = gs::Input::PointerPosition();
    // The hand follows a moving spray can first, then an active brush, and otherwise the pointer
    // itself.
    if (_sprayManager && _sprayManager->Move) {
      glm::vec3 s = _sprayManager->GetHandImagePos();
      p = {s.x, s.y};
    } else if (_currentBrush && _currentBrush->Activated()) {
      glm::vec3 s = _currentBrush->GetHandImagePos();
      p = {s.x, s.y};
    }
    handImage->SetScreenPosition(p);
  } else if (gs::Input::GetPointerUp(0)) {
    handImage->gameObject().SetActive(false);
  }
}

bool GameEngine::CallMethod(std::string_view name) {
  if (name == "StartStage") {
    StartStage();
    return true;
  }
  if (name == "StartGame") {
    StartGame();
    return true;
  }
  return false;
}

// Covers the scene pointers taken over by the copy constructor; a new pointer field has to be
// added in both places. The loops bind references to the slots, so the vectors are rewritten in
// place.
void GameEngine::RemapReferences(const gs::CloneMap& map) {
  anim = map.Map(anim);
  for (auto*& t : paintableTextures) t = map.Map(t);
  for (auto*& c : stageCameras) c = map.Map(c);
  orderText = map.Map(orderText);
  startComment = map.Map(startComment);
  painter = map.Map(painter);
  eyeRenderer = map.Map(eyeRenderer);
  hairRenderer = map.Map(hairRenderer);
  faceRenderer = map.Map(faceRenderer);
  handImage = map.Map(handImage);
}

}  // namespace glam
