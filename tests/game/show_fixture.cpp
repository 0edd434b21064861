// The fixture level scene and the helpers of the game-logic tests.
#include "tests/game/show_fixture.h"

#include <cmath>
#include <filesystem>

#include "content/procedural/meshes.h"
#include "framework/game.h"
#include "framework/scenes/scene_handler.h"
#include "framework/startup.h"
#include "game/hud/canvas_controller.h"
#include "game/show/asset_registry.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "game/tools/percentage_calculator.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/core/trace.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/renderers.h"
#include "platform/services/app_settings.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/common/fresh_data_folder.h"

namespace showtest {
namespace {

using glam::PaintColorEnum;

gs::Object& Ui(gs::Engine& e, const std::string& name, gs::Object& parent, glm::vec2 pos,
               glm::vec2 size) {
  gs::Object& o = e.CreateObject(name, &parent);
  gs::RectLayout layout;
  layout.anchoredPosition = pos;
  layout.sizeDelta = size;
  gs::AddRectTransform(o, layout);
  return o;
}

gs::Text& Label(gs::Engine& e, const std::string& name, gs::Object& parent, glm::vec2 pos,
                const std::string& text = "") {
  gs::Object& o = Ui(e, name, parent, pos, {400, 80});
  return o.AddComponent<gs::Text>(text);
}

gs::MeshPtr FaceMesh() {
  gs::MeshPtr mesh = content::MakeQuad(0.4f, 0.4f);
  // Five blend shapes (0 sad, 1 eyes shut, 2 smile, 3 unused, 4 surprise) with small offsets.
  for (int i = 0; i < 5; ++i) {
    gs::BlendShape shape;
    shape.name = "shape" + std::to_string(i);
    shape.deltaPositions.assign(mesh->positions.size(), glm::vec3(0.0f, 0.001f, 0.0f));
    mesh->blendShapes.push_back(std::move(shape));
  }
  return mesh;
}

// A paint-target template: coverage meter and change counter watching the face texture.
gs::Object& PaintLine(gs::Engine& e, const std::string& name, gs::PaintableTexture& watched,
                      const gs::MaterialPtr& white, const gs::MaterialPtr& green) {
  gs::Object& t = e.CreateTemplate(name);
  auto& counter = t.AddComponent<gs::ChangeCounter>(&watched);
  counter.threshold = 0.1f;
  gs::Object& marker = e.CreateObject("marker", &t);
  auto& renderer = marker.AddComponent<gs::MeshRenderer>();
  renderer.mesh = content::MakeQuad(0.1f, 0.1f);
  renderer.SetMaterial(white);
  auto& meter = t.AddComponent<glam::PercentageCalculator>();
  // Full coverage is the number of texels of the square face texture, the same total that
  // SetCoverage fills by ratio.
  meter.maxCount = static_cast<float>(kFaceTexels * kFaceTexels);
  meter.changeCounter = &counter;
  meter.dotMeshRenderer = &renderer;
  meter.dotWhiteMat = white;
  meter.dotGreenMat = green;
  return t;
}

// Builds a complete level in the current engine. It reads Config() at that moment, so a test must
// set its values before LoadLevel. The order matters: the face comes before the paint targets that
// watch it, templates are registered before the levels look them up, and the controller comes last
// because it points at objects built earlier.
void BuildShowScene() {
  gs::Engine& e = gs::Engine::Current();
  const SceneConfig& cfg = ShowTest::Config();

  // Main camera with the brain, and eight virtual cameras on the same pose.
  gs::Object& mainCam = e.CreateObject("Main Camera");
  mainCam.SetTag("MainCamera");
  mainCam.transform().SetPosition({0, 0, -2});
  mainCam.AddComponent<gs::Camera>();
  auto& brain = mainCam.AddComponent<gs::CameraBrain>();
  brain.defaultBlendTime = cfg.blendTime;
  if (cfg.blendTime <= 0) brain.defaultBlendStyle = gs::CameraBlendStyle::Cut;
  // The position in this list is the camera's index: it becomes the trace id and the place in
  // stageCameras, which Cam reads with the glam::kCam constants. Reordering the names would break
  // that match.
  const char* camNames[] = {"CM Main", "CM Face",    "CM Body", "CM Eye",
                            "CM Lens", "CM Palette", "CM Hair", "CM SprayHolder"};
  std::vector<gs::VirtualCamera*> cams;
  for (int i = 0; i < 8; ++i) {
    gs::Object& o = e.CreateObject(camNames[i]);
    o.transform().SetPosition({0, 0, -2});
    auto& cam = o.AddComponent<gs::VirtualCamera>();
    cam.traceId = i;
    cam.noise.enabled = true;
    cam.SetPriority(i == 0 ? 10 : 9);
    if (i == glam::kCamFace || i == glam::kCamHair || i == glam::kCamBody) {
      // The follow is set by the stage, but the fixture keeps every camera on its pose, so
      // screen points stay put while the tests paint.
      cam.transposer.enabled = false;
      cam.transposer.followOffset = {0, 0, -2};
      cam.transposer.xDamping = cam.transposer.yDamping = cam.transposer.zDamping = 0.5f;
    }
    cams.push_back(&cam);
  }

  // The face: a paintable quad with blend shapes.
  gs::Object& face = e.CreateObject("face");
  face.SetLayer(kFaceLayer);
  face.transform().SetPosition({0, 0.3f, 0});
  auto& faceRenderer = face.AddComponent<gs::SkinnedMeshRenderer>();
  faceRenderer.mesh = FaceMesh();
  faceRenderer.SetMaterial(gs::MakeMaterial("skin"));
  face.AddComponent<gs::MeshCollider>().mesh = faceRenderer.mesh;
  auto& facePaint = face.AddComponent<gs::PaintableTexture>();
  facePaint.width = facePaint.height = kFaceTexels;
  facePaint.padding = 0;

  gs::Object& hair = e.CreateObject("hair");
  auto& hairRenderer = hair.AddComponent<gs::SkinnedMeshRenderer>();
  hairRenderer.mesh = content::MakeQuad(0.4f, 0.1f);
  hairRenderer.SetMaterial(gs::MakeMaterial("hair"));

  gs::Object& backdrop = e.CreateObject("backdrop");
  backdrop.SetLayer(kBackdropLayer);
  backdrop.transform().SetPosition({0, 0, 1});
  backdrop.AddComponent<gs::BoxCollider>().size = {6, 6, 0.1f};

  // Palette: one box per colour, a highlight child each.
  gs::Object& palette = e.CreateObject("palette");
  auto& paletteManager = palette.AddComponent<glam::PaletteManager>();
  paletteManager.colorMask = gs::LayerBit(kPaletteLayer);
  // Nine boxes in a row, at x = -0.48 for index 0, 0 for index 4 and 0.48 for index 8. Boxes 0.08
  // wide at steps of 0.12 leave gaps of 0.04, so a tap at a centre strikes one colour.
  for (int i = 0; i < 9; ++i) {
    auto name = std::string(glam::NameOf(static_cast<PaintColorEnum>(i)));
    gs::Object& c = e.CreateObject(name, &palette);
    c.SetLayer(kPaletteLayer);
    c.transform().SetPosition({-0.48f + 0.12f * static_cast<float>(i), -0.3f, 0});
    c.AddComponent<gs::BoxCollider>().size = {0.08f, 0.08f, 0.08f};
    gs::Object& highlight = e.CreateObject(name + "Highlight", &c);
    highlight.SetActive(false);
  }
  // It is on the palette layer and thus tappable like a colour, but its name is none of the nine;
  // it stands below the row and has no highlight.
  gs::Object& notAColour = e.CreateObject("Glitter", &palette);
  notAColour.SetLayer(kPaletteLayer);
  notAColour.transform().SetPosition({0.0f, -0.5f, 0});
  notAColour.AddComponent<gs::BoxCollider>().size = {0.08f, 0.08f, 0.08f};

  // The painter and its screen-hit input (aimed at nothing, so tests set coverage themselves).
  gs::Object& painterObject = e.CreateObject("painter");
  auto& painter = painterObject.AddComponent<gs::SpherePainter>();
  painter.blendMode.kind = gs::BlendModeKind::Texture;
  painterObject.SetActive(true);
  auto& hitInput = painterObject.AddComponent<gs::ScreenHitInput>();
  // An empty mask strikes nothing. With paintByInput the face layer is hit instead, and a test's
  // finger must then be 30 pixels below the point it wants painted, because of the touch offset.
  hitInput.layerMask = cfg.paintByInput ? gs::LayerBit(kFaceLayer) : 0u;
  hitInput.touchOffset = 30.0f;
  // The object stays active while the component is off, since the stage itself turns the painter
  // on and off and tests read enabled().
  painter.SetEnabled(false);

  // Brushes.
  for (const char* tag : {"BigBrush", "SmallBrush"}) {
    gs::Object& b = e.CreateObject(tag);
    b.SetTag(tag);
    b.transform().SetPosition({0.4f, -0.6f, -0.2f});
    auto& brush = b.AddComponent<glam::Brush>();
    brush.faceDefaultPos = {0.0f, 0.3f, -0.05f};
    brush.bodyDefaultPos = {0.0f, -0.1f, -0.05f};
    brush.paintMask = gs::LayerBit(kFaceLayer);
    brush.brushEmptyMask = gs::LayerBit(kBackdropLayer);
    gs::Object& grip = e.CreateObject("grip", &b);
    grip.transform().SetLocalPosition({0, -0.05f, 0});
    brush.handImagePoint = &grip;
  }

  // Animation controller with the two triggers.
  auto& animator = face.AddComponent<gs::Animator>();
  for (const char* state : {"Win", "Angry"}) {
    gs::AnimationClip clip;
    clip.name = state;
    clip.length = 0.5f;
    // Both keys hold the face's own position, so playing a reaction leaves the quad where ScreenOf
    // and the painting sweep expect it.
    clip.Position("", {{0.0f, glm::vec3(0, 0.3f, 0)}, {0.5f, glm::vec3(0, 0.3f, 0)}});
    animator.AddState(state, clip);
    animator.AddTrigger(state, state);
  }

  // Templates and level assets.
  auto white = gs::MakeMaterial("dotWhite");
  auto green = gs::MakeMaterial("dotGreen");
  auto& assets = glam::AssetRegistry::Of(e);
  assets.AddTemplate("Table", e.CreateTemplate("Table"));
  // These are the names a StageSpec may use for its paintLine; a new target must be added here,
  // before the level loop looks it up.
  for (const char* name : {"FaceLine", "FaceLineFull", "FaceLinefull", "BodyLine"})
    assets.AddTemplate(name, PaintLine(e, name, facePaint, white, green));
  auto facePaintTexture =
      std::make_shared<gs::Texture>("facePaint", 4, 4, gs::Rgba8{220, 30, 60, 255});
  auto hairTexture = std::make_shared<gs::Texture>("hairDefault", 4, 4);

  // HUD.
  gs::Object& canvasObject = e.CreateObject("Canvas");
  canvasObject.AddComponent<gs::Canvas>();
  gs::Object& hudObject = e.CreateObject("HUD", &canvasObject);
  gs::AddRectTransform(hudObject, {}).Stretch();
  auto& hud = hudObject.AddComponent<glam::CanvasController>();
  hud.levelText = &Label(e, "levelText", hudObject, {0, 900});
  hud.inLevelText = &Label(e, "inLevelText", hudObject, {0, 850});
  hud.currentLevelText = &Label(e, "currentLevelText", hudObject, {-200, 800});
  hud.nextLevelText = &Label(e, "nextLevelText", hudObject, {200, 800});
  hud.totalValueText = &Label(e, "totalValueText", hudObject, {400, 900});
  gs::Object& inLevel = Ui(e, "inLevelUIParent", hudObject, {0, 0}, {1080, 1920});
  inLevel.SetActive(false);
  hud.inLevelUIParent = &inLevel;
  gs::Object& tap = Ui(e, "tapToStartButton", hudObject, {0, 0}, {1080, 1920});
  tap.AddComponent<gs::Image>().color = {0, 0, 0, 0.01f};
  // The captured reference is to the component held by the HUD object, not to a local of this
  // function, so it is still valid when the tap comes.
  tap.AddComponent<gs::Button>().AddListener([&hud] { hud.TappedToStart(); });
  hud.tapToStartButton = &tap;
  gs::Object& bubble = Ui(e, "commentBig", hudObject, {0, 300}, {700, 200});
  hud.commentBig = &bubble;
  gs::Object& icon = Ui(e, "commentImageDefault", hudObject, {400, -600}, {120, 120});
  Label(e, "commentIconLabel", icon, {0, 0}, "?");
  hud.commentImageDefault = &icon;
  hud.commentCountText = &Label(e, "commentCountText", hudObject, {400, -700});
  gs::Object& viewerBadge = Ui(e, "viewerBadge", hudObject, {-400, 800}, {200, 80});
  hud.viewerCountText = &Label(e, "viewerCountText", viewerBadge, {0, 0});
  gs::Object& donateBadge = Ui(e, "donateBadge", hudObject, {-150, 800}, {200, 80});
  hud.donateCountText = &Label(e, "donateCountText", donateBadge, {0, 0});
  gs::Object& hearts = Ui(e, "heartBurstParticle", hudObject, {400, -500}, {100, 100});
  auto& heartParticles = hearts.AddComponent<gs::ParticleSystem>();
  heartParticles.space = gs::ParticleSpace::Ui;
  heartParticles.playOnAwake = false;
  hud.heartBurstParticle = &heartParticles;
  gs::Object& bar = Ui(e, "stageBar", hudObject, {0, 700}, {800, 60});
  // The three lists grow together, so index i means the same segment in each. The background
  // starts at 0.2 and the fill at 0, so a full segment shows that a stage wrote it.
  for (int i = 0; i < cfg.segments; ++i) {
    gs::Object& seg =
        Ui(e, "stage" + std::to_string(i), bar, {300.0f + 10.0f * i, 12.0f}, {110, 40});
    seg.SetActive(false);
    hud.stageParentList.push_back(seg.GetComponent<gs::RectTransform>());
    gs::Object& bg = Ui(e, "stageBG" + std::to_string(i), seg, {0, 0}, {110, 40});
    auto& bgImage = bg.AddComponent<gs::RoundedImage>();
    bgImage.fillAmount = 0.2f;
    hud.stageFillBGList.push_back(&bgImage);
    gs::Object& fill = Ui(e, "stageFill" + std::to_string(i), seg, {0, 0}, {110, 40});
    auto& fillImage = fill.AddComponent<gs::RoundedImage>();
    fillImage.fillAmount = 0.0f;
    hud.stageFillList.push_back(&fillImage);
  }
  gs::Object& panel = Ui(e, "endPanel", hudObject, {0, 0}, {900, 1200});
  hud.endText = &Label(e, "endText", panel, {0, 400});
  gs::Object& subBadge = Ui(e, "subBadge", panel, {0, 100}, {300, 100});
  hud.subEndCountText = &Label(e, "subEndCountText", subBadge, {0, 0});
  gs::Object& donateEndBadge = Ui(e, "donateEndBadge", panel, {0, -100}, {300, 100});
  hud.donateEndCountText = &Label(e, "donateEndCountText", donateEndBadge, {0, 0});
  // Win and lose buttons share one spot, so both start hidden. Their panel is hidden as well, so a
  // button is visible only when it and the panel are active, which activeInHierarchy covers.
  gs::Object& win = Ui(e, "winButton", panel, {0, -400}, {400, 150});
  win.AddComponent<gs::Image>();
  win.AddComponent<gs::Button>().AddListener([&hud] { hud.NextButtonTapped(); });
  win.SetActive(false);
  hud.winButton = &win;
  gs::Object& lose = Ui(e, "loseButton", panel, {0, -400}, {400, 150});
  lose.AddComponent<gs::Image>();
  lose.AddComponent<gs::Button>().AddListener([&hud] { hud.TryAgainButtonTapped(); });
  lose.SetActive(false);
  hud.loseButton = &lose;
  panel.SetActive(false);
  hud.endPanel = &panel;
  gs::Object& confetti = Ui(e, "confettiesParent", hudObject, {0, 0}, {100, 100});
  confetti.SetActive(false);
  hud.confettiesParent = &confetti;
  for (int i = 0; i < 3; ++i) {
    hud.ribbons.push_back(&Ui(e, "ribbon" + std::to_string(i), hudObject, {0, 0}, {10, 10}));
    hud.backgrounds.push_back(
        &Ui(e, "background" + std::to_string(i), hudObject, {0, 0}, {10, 10}));
  }

  // Order text: label inside a box inside a group (the group is what is shown and hidden).
  gs::Object& orderGroup = Ui(e, "orderTextParent", hudObject, {0, 500}, {900, 200});
  orderGroup.SetActive(false);
  gs::Object& orderBox = Ui(e, "orderBox", orderGroup, {0, 0}, {900, 200});
  auto& orderText = Label(e, "orderText", orderBox, {0, 0});
  auto& startComment = Label(e, "startComment", bubble, {0, 0});
  gs::Object& hand = Ui(e, "handImage", hudObject, {0, 0}, {80, 80});
  hand.SetActive(false);

  // The controller.
  gs::Object& geObject = e.CreateObject("GameEngine");
  geObject.transform().SetPosition({0, 0.3f, -0.01f});
  auto& ge = geObject.AddComponent<glam::GameEngine>();
  ge.paintingCamDamping = 0.3f;
  ge.anim = &animator;
  // The three entries are the same paintable, so face and body stages both work on the one quad
  // and one texture holds the result.
  ge.paintableTextures = {&facePaint, &facePaint, &facePaint};
  ge.stageCameras = cams;
  ge.orderText = &orderText;
  ge.orderString = cfg.orderString;
  ge.startComment = &startComment;
  ge.painter = &painter;
  ge.eyeRenderer = &faceRenderer;
  ge.hairRenderer = &hairRenderer;
  ge.faceRenderer = &faceRenderer;
  ge.isHandOn = cfg.isHandOn;
  ge.handImage = hand.GetComponent<gs::RectTransform>();
  int levelIndex = 0;
  for (const LevelSpec& wanted : cfg.levels) {
    glam::LevelDetail level;
    level.startComment = "Hello from level " + std::to_string(levelIndex++);
    level.table = assets.FindTemplate("Table");
    level.hairDefaultTexture = hairTexture;
    level.canvasStartNumbers = wanted.start;
    for (const StageSpec& s : wanted.stages) {
      glam::StageDetails stage;
      stage.stageType = s.type;
      stage.paintColors = s.colors;
      stage.brushType = s.brush;
      stage.paintLine = assets.FindTemplate(s.paintLine);
      stage.facePaintTexture = facePaintTexture;
      stage.bodyPaintTexture = facePaintTexture;
      level.stages.push_back(stage);
    }
    ge.levelDetails.push_back(std::move(level));
  }
}

}  // namespace

// One static object shared by the tests and BuildShowScene, which is a free function and has no
// fixture to ask. SetUp puts the defaults back, so settings don't leak from test to test.
SceneConfig& ShowTest::Config() {
  static SceneConfig config;
  return config;
}

// Clears what an earlier test may have left in process-wide state, then starts a fresh engine. The
// trace listener and the log are in place before the engine, so lines from start-up are kept, and
// the start-up phases run after the framework has registered its part.
void ShowTest::SetUp() {
  _dataDir = gs::testing::UseFreshDataFolder("game");
  gs::Application::SetDeveloperMode(false);
  gs::Startup::Reset();
  quorvel::ResetFrameworkState();
  Config() = SceneConfig{};
  // The same builder goes under each name, so the game may load whichever scene its level number
  // calls for, as when Next leads to Tutorial2.
  for (const char* name : {"Tutorial1", "Tutorial2", "Level1", "Level2", "Level3", "Level4"})
    gs::SceneManager::Register(name, [] { BuildShowScene(); });
  _trace.clear();
  gs::Trace::SetListener([this](const nlohmann::ordered_json& line) { _trace.push_back(line); });
  _log.emplace();
  _engine.emplace();
  quorvel::RegisterFrameworkStartup();
  gs::Startup::Run(gs::StartupPhase::BeforeAnything);
  gs::Startup::Run(gs::StartupPhase::AfterCodeLoaded);
  gs::Startup::Run(gs::StartupPhase::AfterFirstScene);
}

void ShowTest::TearDown() {
  // The engine goes first, while listener and log still exist, so anything reported during its
  // destruction has somewhere to go. The listener captures this fixture, so it has to be removed
  // before the fixture is gone.
  _engine.reset();
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  gs::Application::SetDeveloperMode(false);
  gs::Trace::SetListener(nullptr);
  _log.reset();
}

void ShowTest::LoadLevel() {
  quorvel::SceneHandler::LoadLevel(false);
  // Remembers the controller of the level being left, if there is one; without it the wait could
  // end at once on the old controller instead of the new one.
  glam::GameEngine* before = glam::GameEngine::Instance;
  ASSERT_TRUE(RunUntil([before] {
    return glam::GameEngine::Instance && glam::GameEngine::Instance != before &&
           glam::GameEngine::Instance->CurrentLevel() != nullptr;
  }));
  Frame();  // the controller's first frame has run: the HUD is set up
}

void ShowTest::StartLevel() {
  hud().TappedToStart();
  ASSERT_TRUE(RunUntil([this] { return hud().LevelPlaying(); }));
}

void ShowTest::StartPaintingStage(std::vector<glam::PaintColorEnum> colors, std::string paintLine,
                                  glam::StageTypeEnum type) {
  // Replaces the configured levels with one level of one stage and leaves other settings such as
  // blendTime as the test set them. The helper ends with the palette active and no colour picked
  // yet.
  Config().levels = {LevelSpec{{StageSpec{type, std::move(colors), std::move(paintLine)}}}};
  LoadLevel();
  StartLevel();
  ASSERT_TRUE(RunUntil([] { return glam::PaletteManager::Instance->Active; }));
}

// Taps the first colour still in the order until none is left. A right pick removes one entry, so
// n colours take n rounds; the wait between taps is needed because a tap during a pick is ignored.
// It returns when the paint target exists.
void ShowTest::PickAll() {
  while (!ge().OrderColorList().empty()) {
    TapColor(ge().OrderColorList().front());
    ASSERT_TRUE(RunUntil([this] { return !ge().OnBrushAnimation(); }));
  }
  ASSERT_TRUE(RunUntil([this] { return ge().CurrentDotObj() != nullptr; }));
}

void ShowTest::Frame(const gs::InputState& input) {
  _engine->Frame(input, 1.0 / 60.0);
}

void ShowTest::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// Stops at the frame nearest to t: the half frame of slack absorbs rounding in the summed time.
// For t = 0.5 the clock goes on from 29/60 = 0.483, being below 0.492, and stops at 30/60. A time
// already passed runs no frame, unless the engine has not run one yet.
void ShowTest::RunTo(double t) {
  while (_engine->frameCount() == 0 || _engine->time() < t - 1.0 / 120.0) Frame();
}

// Tests the condition before each frame, so one that already holds costs no time, and once more
// after the last frame. Giving up after limit frames keeps a stuck game from hanging the test.
bool ShowTest::RunUntil(const std::function<bool()>& pred, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    Frame();
  }
  return pred();
}

// A tap is two frames, press then release. The returned time is that of the press frame, so on
// return the clock is already one frame beyond it.
double ShowTest::Tap(glm::vec2 screen) {
  gs::InputState down;
  down.pointerPressed = down.pointerHeld = true;
  down.pointer = screen;
  Frame(down);
  const double t = _engine->time();
  gs::InputState up;
  up.pointerReleased = true;
  up.pointer = screen;
  Frame(up);
  return t;
}

double ShowTest::TapColor(const std::string& name) {
  return Tap(ScreenOf(name));
}

void ShowTest::PressKey(int key) {
  gs::InputState input;
  input.keysPressed.push_back(key);
  Frame(input);
}

// The press flag is set on the first frame alone, so a long hold counts as one press. No release
// is sent; a caller that needs one sends it afterwards.
void ShowTest::Hold(glm::vec2 point, int frames) {
  for (int i = 0; i < frames; ++i) {
    gs::InputState input;
    input.pointerHeld = true;
    input.pointerPressed = i == 0;
    input.pointer = point;
    Frame(input);
  }
}

// Interface objects have a place on the screen already; others are projected through the main
// camera, so the answer holds for its present pose, and depth is dropped.
glm::vec2 ShowTest::ScreenOf(const std::string& objectName) const {
  gs::Object& o = Find(objectName);
  if (auto* rect = o.GetComponent<gs::RectTransform>()) return rect->ScreenCenter();
  glm::vec3 p = gs::Camera::main()->WorldToScreenPoint(o.transform().position());
  return {p.x, p.y};
}

// Writes the whole texture, so calls don't add up. The first texels in row order turn black and
// the rest white: with 100 texels and a ratio of 0.97, indices 0 to 96 are black. Rounding keeps a
// product just under 97 from being cut to 96.
void ShowTest::SetCoverage(float ratio) {
  auto* paint = Find("face").GetComponent<gs::PaintableTexture>();
  auto& texture = *paint->texture();
  const int total = kFaceTexels * kFaceTexels;
  const int painted = static_cast<int>(std::lround(ratio * static_cast<float>(total)));
  for (int i = 0; i < total; ++i)
    texture.Set(i % kFaceTexels, i / kFaceTexels,
                i < painted ? gs::Rgba8{0, 0, 0, 255} : gs::Rgba8{255, 255, 255, 255});
}

// A level load brings a new controller, so a reference taken before a load must not be used after
// it. Before the first LoadLevel there is none to return.
glam::GameEngine& ShowTest::ge() const {
  return *glam::GameEngine::Instance;
}
glam::CanvasController& ShowTest::hud() const {
  return *glam::CanvasController::Instance;
}
gs::VirtualCamera& ShowTest::Cam(int index) const {
  return *ge().stageCameras.at(static_cast<std::size_t>(index));
}

// Returns the first match that isn't a template, hidden objects included, since tests look up
// inactive highlights this way. Throwing on a wrong name makes the test fail at once and lets
// callers use the reference without a null check.
gs::Object& ShowTest::Find(const std::string& name) const {
  for (gs::Object* o : _engine->Objects())
    if (o->name() == name && !o->IsTemplate()) return *o;
  throw std::runtime_error("no object named " + name);
}

double ShowTest::Now() const {
  return _engine->time();
}

std::vector<nlohmann::ordered_json> ShowTest::Events(const std::string& name) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : _trace)
    if (line.value("event", "") == name) out.push_back(line);
  return out;
}

std::string ShowTest::LastState() const {
  auto states = Events("state");
  return states.empty() ? std::string() : states.back()["state"].get<std::string>();
}

std::vector<int> ShowTest::Actions() const {
  std::vector<int> out;
  for (const auto& e : Events("action")) out.push_back(e["value"].get<int>());
  return out;
}

// Compares as text: a string field by its content, other values by their JSON form, so the number
// 3 matches the text 3. Lines without the field are passed over.
std::vector<double> ShowTest::TimesOf(const std::string& name, const std::string& field,
                                      const std::string& value) const {
  std::vector<double> out;
  for (const auto& e : Events(name)) {
    auto it = e.find(field);
    if (it == e.end()) continue;
    std::string v = it->is_string() ? it->get<std::string>() : it->dump();
    if (v == value) out.push_back(e["t"].get<double>());
  }
  return out;
}

}  // namespace showtest
