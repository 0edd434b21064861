// The level scene builder.
#include "content/scenes/level_scene.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "content/art/paint_colors.h"
#include "content/art/room_art.h"
#include "content/character/character_art.h"
#include "content/character/character_meshes.h"
#include "content/character/charts.h"
#include "content/character/look_library.h"
#include "content/scenes/lens_art.h"
#include "content/scenes/lens_tray.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/level_world.h"
#include "content/scenes/next_level_art.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "content/scenes/scene_memory.h"
#include "content/scenes/scene_warmup.h"
#include "content/scenes/spray_holder.h"
#include "content/scenes/stream_hud.h"
#include "framework/data_helper.h"
#include "framework/scenes/scene_data_container.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/pixel_buffers.h"

namespace content {
namespace {

// Removes the templates a level scene made when the scene goes (templates live outside scenes).
class SceneTemplates : public gs::Behaviour<SceneTemplates> {
 public:
  std::vector<std::weak_ptr<gs::Object>> templates;

 protected:
  void OnDestroy() override {
    for (auto& w : templates)
      if (auto t = w.lock(); t && !t->IsDestroyed()) t->engine().Destroy(*t);
    templates.clear();
  }
};

// The small art every level scene shares, made once a run a piece at a time alongside the
// bands of the bare face (the steps that would otherwise make it are long already): the eyes of
// the lenses the played level puts on (EYES, its eye materials; a lens it does not put on takes
// no piece), the table tops, the HUD's ribbons, cards, hand and icons, the palette's board and
// the lens case. Whatever is still missing when asked for is made then.
void MakeSharedArtPiece(const std::vector<std::string>& eyes) {
  static std::size_t eye = 0, table = 0, hud = 0, world = 0;
  bool drew = false;
  while (!drew && MakeLensEye(eye, eyes, &drew)) ++eye;
  if (drew) return;
  if (MakeTableTop(table)) {
    ++table;
  } else if (MakeHudArtPiece(hud)) {
    ++hud;
  } else if (world == 0) {
    art::PaletteBoardTexture();
    ++world;
  } else if (world == 1) {
    MakeLensTrayArt();
    ++world;
  }
}

// Whether the scene catalogue has SCENENAME as a tutorial scene.
bool IsTutorialScene(std::string_view sceneName) {
  const quorvel::SceneDataContainer* catalogue = quorvel::SceneDataContainer::Instance();
  if (!catalogue) return false;
  return std::any_of(catalogue->Scenes.begin(), catalogue->Scenes.end(), [&](const auto& scene) {
    return scene.SceneName == sceneName && scene.SceneType == quorvel::SceneType::Tutorial;
  });
}

gs::SceneBuild BuildLevel(std::string sceneName) {
  KeepLargeBuffersOffTheHeap();
  gs::Engine& e = gs::Engine::Current();
  const SceneLook& look = LookOf(sceneName);
  const int count = static_cast<int>(LevelAssetNames().size());
  const int played = PlayedIndex(quorvel::DataHelper::LevelNo(), count);
  co_yield 0.02f;
  // The heavy art of a level is made a piece a frame, so that no frame of a level change is long:
  // the surface grids of the charts and the bare face and body (once per run) a band of rows a
  // step, then the top, the hair and the room of this look.
  while (!character::BuildChartGridsStep(character::kFaceTextureSize)) co_yield 0.03f;
  std::vector<std::string> eyes;  // the eye materials of the played level, for the shared art
  for (bool first = true; !character::DrawFaceBaseStep(); first = false) {
    if (first) eyes = EyeMaterialNamesOf(played);
    MakeSharedArtPiece(eyes);
    co_yield 0.05f;
  }
  while (!character::DrawBareBodyStep()) co_yield 0.1f;
  // Held for the build: the body chart with this top is found again only while someone holds it.
  gs::TexturePtr bodyChart = character::BodyBaseTexture(look.top);
  co_yield 0.15f;
  // The scene's own hair, held for the build and kept for the scene coming back round: but for
  // a tutorial's, as a tutorial scene is played until it is won and then never again.
  const gs::TexturePtr ownHair = IsTutorialScene(sceneName)
                                     ? character::LookTexture(look.hair, look.top)
                                     : character::KeptLookTexture(look.hair, look.top);
  co_yield 0.2f;
  while (!art::DrawWallTextureStep(look.set, look.wallBottom, look.wallTop, look.neon))
    co_yield 0.25f;
  // The character's meshes, the eyes, the lenses and the reachable hair are made once per run and
  // kept; only the first level of a run spends steps on them.
  static bool sharedArtMade = false;
  if (!sharedArtMade) {
    for (auto make :
         {&character::FaceMesh, &character::BodyMesh, &character::HairMesh, &character::EyesMesh}) {
      make();
      co_yield 0.3f;
    }
    character::EyeTexture(*NamedColor("Brown"));
    co_yield 0.35f;
    // The lenses in two steps: all of them in one would be one of the longest steps of a build.
    const std::size_t lenses = glam::MemberNames<glam::LensEnum>().size();
    for (std::size_t lens = 0; lens < lenses; ++lens) {
      lens_art::LensTexture(static_cast<glam::LensEnum>(lens));
      if (lens + 1 == (lenses + 1) / 2) co_yield 0.37f;
    }
    co_yield 0.38f;
    // The face's triangle tree (its collider takes the same one) gets a step of its own before
    // the reachable hair casts at it.
    e.Service<gs::MeshBvhCache>().Get(character::FaceMesh());
    co_yield 0.39f;
    ReachableHairMesh();
    sharedArtMade = true;
    co_yield 0.4f;
  }
  WorldParts world = BuildWorld(e, look);
  co_yield 0.45f;
  auto& assets = glam::AssetRegistry::Of(e);
  std::vector<gs::Object*> templates;
  MakeTableTemplates(e, assets, look, templates);
  MakePaintTargets(e, assets, *world.facePaint, *world.bodyPaint, templates);
  MakeLensTargets(e, assets, templates);
  MakeHairTargets(e, assets, *world.hairPaint, templates);
  co_yield 0.55f;
  // A step per look the played level names, so a level change keeps its pace: the hair looks are
  // made here and held until the level's assets hold them (but for a default hair the level never
  // shows); the face and body looks are made further down, each in the step of its stage's mask.
  std::vector<gs::TexturePtr> hairLooks;
  const std::vector<std::string> unshown = UnshownLookNamesOf(played);
  for (const std::string& name : LookNamesOf(played)) {
    if (auto parsed = character::ParseLook(name)) {
      if (parsed->kind == character::ParsedLook::Kind::Hair &&
          std::find(unshown.begin(), unshown.end(), name) == unshown.end())
        hairLooks.push_back(character::LookTexture(name, look.top));
      co_yield 0.6f;
    }
  }
  std::vector<glam::LevelDetail> levels = LoadShowLevels(e, assets, look, played);
  hairLooks.clear();
  co_yield 0.65f;
  // The played level's paint targets get their masks, a stage a step: each stage's look against
  // the look before it (the bare skin for the first stage of a chart). A target used twice in a
  // level keeps the mask of its first stage. The level holds its face and body looks by name
  // only, so each is made here for its step and let go once the next stage of its chart has
  // compared against it. Every stage's look, the first one's too, is kept packed (only the part
  // its designs draw on) until its stage starts and makes it from that: unpacking a face look is
  // a copy of the bare face and the designs' rectangles, where a first look held whole would sit
  // beside the paint textures from the build until the player starts. A first body look is held
  // whole instead: nobody holds the body chart once the build is over, so unpacking would draw
  // it again.
  gs::TexturePtr firstBodyLook;
  std::vector<character::PackedLook> packedLooks;
  {
    gs::TexturePtr face = character::FaceBaseTexture();
    gs::TexturePtr body = character::BodyBaseTexture(look.top);
    std::set<const gs::Object*> prepared;
    const glam::LevelDetail& level = levels.at(static_cast<std::size_t>(played));
    // The hair as the show starts: the scene's own, or the level's default on index 2 only.
    gs::TexturePtr hair = played == 2 && level.hairDefaultTexture
                              ? level.hairDefaultTexture
                              : character::LookTexture(look.hair, look.top);
    // Whether a stage after the I-th paints the chart of TYPE: the last look of a chart is let
    // go as soon as no stage compares against it, before the other chart's looks are made.
    auto paintedLater = [&](std::size_t i, glam::StageTypeEnum type) {
      for (std::size_t j = i + 1; j < level.stages.size(); ++j)
        if (level.stages[j].stageType == type) return true;
      return false;
    };
    for (std::size_t i = 0; i < level.stages.size(); ++i) {
      const glam::StageDetails& stage = level.stages[i];
      if (stage.stageType == glam::StageTypeEnum::DyeHair) {
        if (stage.paintLine && stage.hairPaintTexture && hair &&
            prepared.insert(stage.paintLine).second)
          PrepareHairTarget(*stage.paintLine, *hair, *stage.hairPaintTexture);
        if (stage.hairPaintTexture) hair = stage.hairPaintTexture;
        co_yield 0.7f;
        continue;
      }
      bool isBody = stage.stageType == glam::StageTypeEnum::PaintBody;
      bool isFace = stage.stageType == glam::StageTypeEnum::PaintFace;
      gs::TexturePtr& before = isBody ? body : face;
      const gs::TexturePtr& named = isBody ? stage.bodyPaintTexture : stage.facePaintTexture;
      if ((!isBody && !isFace) || !stage.paintLine || !named || !before) continue;
      // A look drawn anew is laid a band of rows a step, and its mask gets a step of its own.
      character::LookInSteps drawing(named->name(), look.top);
      while (!drawing.Step()) co_yield 0.7f;
      gs::TexturePtr after = drawing.texture();
      if (!after) continue;
      co_yield 0.7f;
      if (prepared.insert(stage.paintLine).second)
        PreparePaintTarget(*stage.paintLine, *before, *after);
      if (isBody && &stage == &level.stages.front())
        firstBodyLook = after;
      else
        packedLooks.push_back(character::PackLook(named->name(), look.top, *after));
      before = paintedLater(i, stage.stageType) ? after : nullptr;
      co_yield 0.7f;
    }
  }
  co_yield 0.75f;
  HudParts hud = BuildStreamHud(e, look);
  co_yield 0.8f;
  // What the character's paintable textures and colliders build when they wake, one a step.
  // A texel map being made (the first builds of a run) is the most working memory a level build
  // has: the spare pixel arrays the looks above let go would only sit beside it, so they go.
  // Once its map is made, each takes over its slot's texture here rather than when the scene
  // wakes (in the order they would wake), so that the body chart and the bare face it copies are
  // let go while the build still lets go of spare pixel arrays.
  bodyChart.reset();
  for (gs::PaintableTexture* paint : {world.bodyPaint, world.facePaint, world.hairPaint}) {
    while (paint && !WarmTexelMap(*paint)) {
      gs::PixelBuffers::Clear();
      co_yield 0.82f;
    }
    // One that fails fails again, with its message, when it wakes.
    try {
      if (paint) paint->Prepare();
    } catch (const std::exception&) {
    }
    co_yield 0.82f;
  }
  // The colliders' trees, a step each; then the hair texels the hair camera shows, once a run
  // (the same for every level scene), a share a step.
  static bool visibleHairMade = false;
  for (gs::PaintableTexture* paint : {world.hairPaint, world.facePaint, world.bodyPaint}) {
    if (auto* collider = paint ? paint->gameObject().GetComponent<gs::MeshCollider>() : nullptr)
      WarmTriangleTree(*collider);
    co_yield 0.84f;
  }
  if (!visibleHairMade && world.hairPaint) {
    while (!WarmVisibleHair(*world.hairPaint)) co_yield 0.845f;
    visibleHairMade = true;
    co_yield 0.845f;
  }
  co_yield 0.85f;

  gs::Object& controller = e.CreateObject("GameEngine");
  auto& keeper = controller.AddComponent<SceneTemplates>();
  for (gs::Object* t : templates) keeper.templates.push_back(t->Weak());
  auto& ge = controller.AddComponent<glam::GameEngine>();
  ge.paintingCamDamping = kPaintingCamDamping;
  ge.anim = world.animator;
  ge.paintableTextures = {world.facePaint, world.bodyPaint, world.hairPaint};
  ge.levelDetails = std::move(levels);
  ge.stageCameras = world.cameras;
  ge.orderText = hud.orderText;
  ge.orderString = kOrderString;
  ge.startComment = hud.startComment;
  ge.painter = world.painter;
  ge.lookByName = [top = look.top,
                   held = std::make_shared<gs::TexturePtr>(std::move(firstBodyLook)),
                   packed = std::make_shared<std::vector<character::PackedLook>>(
                       std::move(packedLooks))](std::string_view name) {
    auto it = std::find_if(packed->begin(), packed->end(),
                           [&](const character::PackedLook& p) { return p.name == name; });
    gs::TexturePtr made;
    if (it != packed->end()) {
      made = character::UnpackLook(*it);
      packed->erase(it);
    } else {
      made = character::LookTexture(name, top);
    }
    // Its stage holds it from here.
    if (*held == made) held->reset();
    return made;
  };
  ge.eyeRenderer = world.eyeRenderer;
  ge.hairRenderer = world.hairRenderer;
  ge.faceRenderer = world.faceRenderer;
  ge.isHandOn = true;
  ge.handImage = hud.handImage;
  controller.AddComponent<NextLevelArt>().hud = hud.hud;
  co_yield 1.0f;
}

}  // namespace

const std::vector<std::string>& LevelSceneNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SceneLook& look : SceneLooks()) out.push_back(look.name);
    return out;
  }();
  return names;
}

void RegisterLevelScenes() {
  for (const std::string& name : LevelSceneNames())
    gs::SceneManager::Register(name, [name] { return BuildLevel(name); });
}

}  // namespace content
