// The lens tray and the lens manager of a level scene.
#include "content/scenes/lens_tray.h"

#include <cmath>
#include <string>

#include "content/character/body_shape.h"
#include "content/character/head_shape.h"
#include "content/procedural/meshes.h"
#include "content/procedural/pixels.h"
#include "content/scenes/lens_art.h"
#include "content/scenes/level_world.h"
#include "content/scenes/props.h"
#include "content/scenes/scene_look.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/lens_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/raycast.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/renderers.h"
#include "platform/ui/particles.h"

namespace content {
namespace {

// Tray lenses, in tray units: radius, depth of the bowl, and the 4 + 3 layout.
constexpr float kLensRadius = 0.3f;
constexpr float kLensSag = 0.07f;
constexpr float kLensSpacing = 0.8f;
constexpr float kTrayTop = 0.14f;  // the height of the tray's top face

// The mark round an eye goes once that eye has taken its lens.
class EyeMark : public gs::Behaviour<EyeMark> {
 public:
  int spot = 0;  // the lens manager's eye spot this mark shows

 protected:
  void Update() override {
    if (auto* lm = glam::LensManager::Instance; lm && lm->IsSpotRetired(spot))
      gameObject().SetActive(false);
  }
};

gs::MaterialPtr Material(const std::string& name, glm::vec4 color, gs::TexturePtr texture,
                         float rim, bool unlit = false, bool transparent = false) {
  auto m = gs::MakeMaterial(name, color, std::move(texture));
  m->rimLight = rim;
  m->look = unlit ? gs::MaterialLook::Unlit : gs::MaterialLook::Lit;
  m->transparent = transparent;
  return m;
}

// Where lens I (LensEnum order) sits on the tray: four at the back, three in front.
glm::vec3 TraySlot(int i) {
  const bool back = i < 4;
  const float x = back ? (static_cast<float>(i) - 1.5f) * kLensSpacing
                       : (static_cast<float>(i - 4) - 1.0f) * kLensSpacing;
  const float z = back ? 0.36f : -0.36f;
  return {x, kTrayTop, z};
}

// The point of the lens glass that covers the iris of eye SIDE as seen from FROM.
glm::vec3 EyeSpot(int side, glm::vec3 from, float glassZ) {
  const character::EyeFrame f = character::EyeFrameOf(side);
  const glm::vec3 iris = character::kHeadCenter + f.ToHead({0.0f, -0.002f, character::kEyeDepth});
  const float t = (glassZ - from.z) / (iris.z - from.z);
  return from + (iris - from) * t;
}

gs::Object& BuildBurst(gs::Engine& e) {
  gs::Object& t = e.CreateTemplate("lensPutParticle");
  auto& p = t.AddComponent<gs::ParticleSystem>();
  p.space = gs::ParticleSpace::World;
  p.playOnAwake = true;
  p.looping = false;
  p.duration = 0.8f;
  p.rateOverTime = 0.0f;
  p.bursts = {{0.0f, 22, 1, 0.1f}, {0.08f, 12, 1, 0.1f}};
  p.shape = gs::ParticleShape::Sphere;
  p.shapeRadius = 0.003f;
  p.startSpeed = {0.05f, 0.16f};
  p.startLifetime = {0.45f, 0.95f};
  p.startSize = {0.003f, 0.008f};
  p.startRotation = {0.0f, 360.0f};
  p.angularVelocity = {-180.0f, 180.0f};
  p.startColorA = Hex(0xFFFFFF);
  p.startColorB = Hex(0xFFB8E6);
  p.drag = 3.5f;
  p.gravity = {0.0f, -0.04f, 0.0f};
  p.colorOverLifetime.keys = {{0.0f, glm::vec4(1.0f)},
                              {0.6f, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f)},
                              {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
  p.sizeOverLifetime.keys = {{0.0f, 0.6f}, {0.25f, 1.0f}, {1.0f, 0.2f}};
  p.sprite = gs::ParticleSprite::Sparkle;
  p.seed = 41;
  return t;
}

}  // namespace

namespace {
// The case's colours: its pearly top, its lip and its open lid; and the glow round each eye.
const glm::vec4 kShell = Hex(0xFFD6EC), kLip = Hex(0xF7A8D0), kLid = Hex(0xFFE4F2);
const glm::vec4 kEyeMark = Hex(0xFFF0FA);
}  // namespace

void MakeLensTrayArt() {
  lens_art::TrayTexture(kShell);
  lens_art::TrayTexture(kLid);
  lens_art::EyeMarkTexture(kEyeMark);
}

void BuildLensTray(gs::Engine& e, WorldParts& world) {
  gs::Object& tray = e.CreateObject("lensTray");
  tray.transform().SetPosition(kLensTrayPos);
  tray.transform().SetLocalScale(glm::vec3(kLensTrayUnit));

  // The case: a pearly oval with a lip, a well under each lens and the open lid behind.
  auto cylinder = MakeCylinder(0.5f, 1.0f, 64);
  const glm::vec4 shell = kShell, lip = kLip;
  Prop(e, "lensTrayLip", &tray, cylinder, Material("LensTrayLip", lip, nullptr, 0.5f),
       {0, 0.055f, 0}, {0, 0, 0}, {3.75f, 0.11f, 2.2f});
  Prop(e, "lensTrayTop", &tray, cylinder,
       Material("LensTrayTop", glm::vec4(1.0f), lens_art::TrayTexture(shell), 0.35f), {0, 0.08f, 0},
       {0, 0, 0}, {3.6f, 0.12f, 2.05f});
  Prop(e, "lensTrayLid", &tray, cylinder,
       Material("LensTrayLid", glm::vec4(1.0f), lens_art::TrayTexture(kLid), 0.45f),
       {0, 0.5f, 1.18f}, {-62, 0, 0}, {3.4f, 0.08f, 1.9f});
  auto wellTexture = lens_art::WellTexture(Hex(0xFFF2F8));
  auto lensMesh = lens_art::LensCapMesh(kLensRadius, kLensSag);

  auto& manager = tray.AddComponent<glam::LensManager>();
  auto names = glam::MemberNames<glam::LensEnum>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto lens = static_cast<glam::LensEnum>(i);
    const std::string name(names[i]);
    const glm::vec3 slot = TraySlot(static_cast<int>(i));
    Prop(e, name + "Well", &tray, cylinder,
         Material("LensWell", glm::vec4(1.0f), wellTexture, 0.2f), slot - glm::vec3(0, 0.01f, 0),
         {0, 0, 0}, {0.78f, 0.03f, 0.78f});
    // The lens: its own mesh, collider and name; the print rotated a little per lens so the
    // row does not look stamped.
    gs::Object& l = Prop(
        e, name, &tray, lensMesh,
        Material("Lens" + name, glm::vec4(1.0f), lens_art::LensTexture(lens), 0.4f, false, true),
        slot + glm::vec3(0, 0.012f, 0), {0, 37.0f * static_cast<float>(i), 0});
    l.SetLayer(kLensLayer);
    auto& collider = l.AddComponent<gs::SphereCollider>();
    collider.center = {0.0f, kLensSag * 0.5f, 0.0f};
    collider.radius = kLensRadius + 0.06f;
  }

  // The glass the lenses slide on (its face towards the camera at kLensGlassZ). It covers what
  // the EyeCam shows, less a lens radius all round: a finger that runs off the screen leaves the
  // lens at the edge, still in view and in reach.
  gs::VirtualCamera* cam =
      world.cameras.size() > glam::kCamEye ? world.cameras[glam::kCamEye] : nullptr;
  glm::vec3 eyeCam = character::kHeadCenter + glm::vec3(0.0f, 0.0f, -0.4f);
  glm::vec3 view(0.0f, 0.0f, 1.0f);
  float fov = 40.0f;
  if (cam) {
    eyeCam = cam->transform().position();
    view = cam->transform().forward();
    fov = cam->fieldOfView;
  }
  const float depth = (kLensGlassZ - eyeCam.z) / view.z;
  const float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
  const float halfHeight = depth * std::tan(glm::radians(fov) * 0.5f);
  const float lensWorldRadius = kLensRadius * kLensTrayUnit;
  const glm::vec2 glassSize(2.0f * (halfHeight * aspect - lensWorldRadius),
                            2.0f * (halfHeight - lensWorldRadius));
  const glm::vec3 centre = eyeCam + view * depth;
  gs::Object& glass = e.CreateObject("lensGlass");
  glass.SetLayer(kLensGlassLayer);
  glass.transform().SetPosition({centre.x, centre.y, kLensGlassZ + 0.001f});
  glass.AddComponent<gs::BoxCollider>().size = {glassSize.x, glassSize.y, 0.002f};

  // Eye spots in eye-slot order (slot 0 is the eye at +X, on the screen's right), where the
  // EyeCam sees the irises through the glass; the lenses wait either side of the mouth, the
  // chosen one on the screen's left.
  manager.eyePositions = {EyeSpot(0, eyeCam, kLensGlassZ), EyeSpot(1, eyeCam, kLensGlassZ)};
  const float standbyY = character::kHeadCenter.y - 0.075f;
  manager.leftStandbyPos = {-0.048f, standbyY, kLensGlassZ};
  manager.rightStandbyPos = {0.048f, standbyY, kLensGlassZ};
  manager.lensPutParticle = nullptr;  // made with the scene's templates (MakeLensTargets)
  manager.lensMask = gs::LayerBit(kLensLayer);
  manager.brushEmptyMask = gs::LayerBit(kLensGlassLayer);
}

void MakeLensTargets(gs::Engine& engine, glam::AssetRegistry& assets,
                     std::vector<gs::Object*>& made) {
  // The lens stage's paint target: a dashed glow round each eye, floating just in front of it,
  // that shows where the lenses go. The template is placed at the origin (GameEngine's place).
  gs::Object& t = engine.CreateTemplate(kLensTarget);
  auto quad = MakeQuad(1.0f, 1.0f);
  auto mark =
      Material("EyeMark", glm::vec4(1.0f), lens_art::EyeMarkTexture(kEyeMark), 0.0f, true, true);
  for (int side = 0; side < 2; ++side) {
    const character::EyeFrame f = character::EyeFrameOf(side);
    glm::vec3 front = character::kHeadCenter + f.ToHead({0.0f, 0.0f, character::kEyeDepth});
    gs::Object& o =
        Prop(engine, side == 0 ? "EyeMarkLeft" : "EyeMarkRight", &t, quad, mark,
             front + glm::vec3(0.0f, 0.0f, -0.006f), {0, 0, 0},
             {character::kEyeHalfWidth * 2.66f, character::kEyeHalfHeight * 2.84f, 1.0f});
    o.AddComponent<EyeMark>().spot = side;  // eye side i wears eye material slot i
  }
  assets.AddTemplate(t.name(), t);
  made.push_back(&t);

  // The burst at an eye, for the lens manager of the scene being built.
  gs::Object& burst = BuildBurst(engine);
  made.push_back(&burst);
  for (gs::Object* o : engine.Objects())
    if (auto* manager = o->GetComponent<glam::LensManager>()) manager->lensPutParticle = &burst;
}

}  // namespace content
