// The 3D part of a level scene.
#include "content/scenes/level_world.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/art/paint_colors.h"
#include "content/art/room_art.h"
#include "content/character/body_shape.h"
#include "content/character/character_art.h"
#include "content/character/character_meshes.h"
#include "content/character/look_library.h"
#include "content/procedural/meshes.h"
#include "content/procedural/pixels.h"
#include "content/scenes/brush_tip.h"
#include "content/scenes/lens_tray.h"
#include "content/scenes/paint_follow.h"
#include "content/scenes/palette_feedback.h"
#include "content/scenes/props.h"
#include "content/scenes/spray_holder.h"
#include "content/scenes/streamer_idle.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/palette_manager.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/paint/sphere_painter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/raycast.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_light.h"

namespace content {
namespace {

using character::kHeadCenter;

// The middles of the face and of the body that the face and body cameras frame when no marked
// area is given.
constexpr glm::vec3 kFaceFrame{0.0f, 1.553f, -0.13f};
constexpr glm::vec3 kBodyFrame{0.0f, 1.335f, -0.14f};
// A finger's width as a share of the screen height (about 8 mm on a phone).
constexpr float kTouchOffsetShare = 0.055f;

// The shortest rotation that turns direction A onto direction B.
glm::quat FromTo(glm::vec3 a, glm::vec3 b) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  float d = glm::dot(a, b);
  if (d < -0.9999f) {
    glm::vec3 axis = std::fabs(a.x) < 0.9f ? glm::cross(a, glm::vec3(1, 0, 0))
                                           : glm::cross(a, glm::vec3(0, 1, 0));
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  glm::vec3 c = glm::cross(a, b);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat LookRotation(glm::vec3 from, glm::vec3 to) {
  return glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0, 1, 0));
}

// A flat ring in the XZ plane (a highlight under a palette colour).
gs::MeshPtr MakeRing(float inner, float outer, int segments) {
  auto m = std::make_shared<gs::Mesh>();
  m->name = "Ring";
  for (int i = 0; i <= segments; ++i) {
    float a = static_cast<float>(i) / segments * 6.2831853f;
    glm::vec3 d(std::cos(a), 0, std::sin(a));
    m->positions.push_back(d * inner);
    m->positions.push_back(d * outer);
    m->normals.insert(m->normals.end(), 2, glm::vec3(0, 1, 0));
    float u = static_cast<float>(i) / segments;
    m->uvs.emplace_back(u, 0.0f);
    m->uvs.emplace_back(u, 1.0f);
  }
  for (int i = 0; i < segments; ++i) {
    auto b = static_cast<std::uint32_t>(i * 2);
    m->indices.insert(m->indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
  }
  return m;
}

// ---- the streamer

struct Character {
  gs::Object* root;
  gs::Object* head;
  gs::Animator* animator;
  gs::PaintableTexture *face, *body, *hair;
  gs::SkinnedMeshRenderer *faceRenderer, *eyeRenderer, *hairRenderer;
};

// The neck's place on the body (character space); the head rides on it.
constexpr glm::vec3 kNeckRest{0.0f, 1.47f, 0.0f};

// "Win": a happy bounce of the head, tilting from side to side with little nods. The hands stay
// on the table: only the neck moves.
gs::AnimationClip WinClip() {
  gs::AnimationClip clip;
  clip.name = "Win";
  clip.Rotation("neck", {{0.0f, {0, 0, 0}},
                         {0.16f, {-10, 2, 9}},
                         {0.36f, {-3, -5, -8}},
                         {0.56f, {-9, 4, 8}},
                         {0.78f, {-3, -2, -5}},
                         {1.0f, {-3, 0, 2}},
                         {1.25f, {0, 0, 0}}});
  auto up = [](float y) { return kNeckRest + glm::vec3(0.0f, y, 0.0f); };
  clip.Position("neck", {{0.0f, up(0)},
                         {0.16f, up(0.009f)},
                         {0.30f, up(0)},
                         {0.48f, up(0.007f)},
                         {0.64f, up(0)},
                         {0.84f, up(0.004f)},
                         {1.05f, up(0)}});
  return clip;
}

// "Angry": she pulls back with her chin down and shakes her head hard, then settles.
gs::AnimationClip AngryClip() {
  gs::AnimationClip clip;
  clip.name = "Angry";
  clip.Rotation("neck", {{0.0f, {0, 0, 0}},
                         {0.1f, {9, -13, 3}},
                         {0.24f, {9, 12, -3}},
                         {0.38f, {9, -11, 3}},
                         {0.52f, {8, 9, -2}},
                         {0.68f, {6, -5, 1}},
                         {0.85f, {4, 2, 0}},
                         {1.1f, {0, 0, 0}}});
  auto at = [](float y, float z) { return kNeckRest + glm::vec3(0.0f, y, z); };
  clip.Position("neck", {{0.0f, at(0, 0)},
                         {0.12f, at(-0.004f, 0.008f)},
                         {0.8f, at(-0.003f, 0.006f)},
                         {1.1f, at(0, 0)}});
  return clip;
}

Character BuildCharacter(gs::Engine& e, const SceneLook& look) {
  Character c{};
  gs::Object& root = e.CreateObject("character");
  c.root = &root;

  gs::Object& body = e.CreateObject("body", &root);
  body.SetLayer(kCharacterLayer);
  auto& bodyRenderer = body.AddComponent<gs::SkinnedMeshRenderer>();
  bodyRenderer.mesh = character::BodyMesh();
  bodyRenderer.SetMaterial(
      Lit("Body", glm::vec4(1.0f), character::BodyBaseTexture(look.top), 0.3f));
  body.AddComponent<gs::MeshCollider>().mesh = bodyRenderer.mesh;
  c.body = &body.AddComponent<gs::PaintableTexture>();

  gs::Object& neck = e.CreateObject("neck", &root);
  neck.transform().SetLocalPosition(kNeckRest);
  gs::Object& head = e.CreateObject("head", &neck);
  head.transform().SetLocalPosition(kHeadCenter - kNeckRest);
  head.SetLayer(kCharacterLayer);
  c.head = &head;
  auto& faceRenderer = head.AddComponent<gs::SkinnedMeshRenderer>();
  faceRenderer.mesh = character::FaceMesh();
  faceRenderer.SetMaterial(Lit("Face", glm::vec4(1.0f), character::FaceBaseTexture(), 0.3f));
  head.AddComponent<gs::MeshCollider>().mesh = faceRenderer.mesh;
  c.face = &head.AddComponent<gs::PaintableTexture>();
  c.faceRenderer = &faceRenderer;

  gs::Object& eyes = e.CreateObject("eyes", &head);
  auto& eyeRenderer = eyes.AddComponent<gs::SkinnedMeshRenderer>();
  eyeRenderer.mesh = character::EyesMesh();
  auto brown = *NamedColor("Brown");
  eyeRenderer.materials = {Lit("EyeLeft", glm::vec4(1.0f), character::EyeTexture(brown), 0.1f),
                           Lit("EyeRight", glm::vec4(1.0f), character::EyeTexture(brown), 0.1f)};
  c.eyeRenderer = &eyeRenderer;

  gs::Object& hair = e.CreateObject("hair", &head);
  hair.SetLayer(kHairLayer);
  auto& hairRenderer = hair.AddComponent<gs::SkinnedMeshRenderer>();
  hairRenderer.mesh = character::HairMesh();
  gs::TexturePtr hairTexture = character::LookTexture(look.hair, look.top);
  hairRenderer.SetMaterial(Lit("Hair", glm::vec4(1.0f), hairTexture, 0.45f));
  hair.AddComponent<gs::MeshCollider>().mesh = hairRenderer.mesh;
  auto& hairPaint = hair.AddComponent<gs::PaintableTexture>();
  hairPaint.width = hairPaint.height = character::kHairTextureSize;
  c.hair = &hairPaint;
  c.hairRenderer = &hairRenderer;

  auto& idle = root.AddComponent<StreamerIdle>();
  idle.head = &head;
  idle.body = &body;
  idle.face = &faceRenderer;

  auto& animator = root.AddComponent<gs::Animator>();
  animator.crossFadeTime = 0.12f;
  animator.AddState("Win", WinClip());
  animator.AddState("Angry", AngryClip());
  animator.AddTrigger("Win", "Win");
  animator.AddTrigger("Angry", "Angry");
  c.animator = &animator;
  return c;
}

// ---- the room

// The furniture of each set beside the streamer, where the main camera sees past her shoulders.
void BuildSetPieces(gs::Engine& e, gs::Object& room, const SceneLook& look) {
  auto cylinder = MakeCylinder(1.0f, 1.0f, 24);
  auto sphere = MakeUvSphere(1.0f, 24, 12);
  auto glowing = Unlit("SetGlow", Mix(look.neon, Hex(0xFFFFFF), 0.35f));
  switch (look.set) {
    case art::SetKind::Bedroom:
      return;
    case art::SetKind::Loft: {
      // A floor lamp on the right, a fig in a pot on the left.
      Prop(e, "lampPole", &room, cylinder, Lit("Brass", Hex(0xD8A85A), nullptr, 0.5f),
           {0.40f, 1.35f, 0.55f}, {0, 0, 0}, {0.01f, 0.9f, 0.01f});
      Prop(e, "lampShade", &room, cylinder, Unlit("LampShade", Hex(0xFFE2B8)),
           {0.40f, 1.82f, 0.55f}, {0, 0, 0}, {0.09f, 0.12f, 0.09f});
      Prop(e, "plantPot", &room, cylinder, Lit("Pot", Hex(0xE8A27A)), {-0.40f, 1.05f, 0.5f},
           {0, 0, 0}, {0.08f, 0.14f, 0.08f});
      for (int i = 0; i < 5; ++i)
        Prop(e, "plantLeaves", &room, sphere, Lit("Leaves", Hex(0x3E9B5A), nullptr, 0.35f),
             {-0.40f + 0.05f * std::sin(i * 2.1f), 1.22f + 0.09f * i, 0.5f}, {0, 0, 0},
             {0.09f - 0.008f * i, 0.07f, 0.07f});
      return;
    }
    case art::SetKind::Garden: {
      // Two clipped box-tree balls in pots.
      for (float x : {-0.40f, 0.40f}) {
        Prop(e, "topiaryPot", &room, cylinder, Lit("Pot", Hex(0xFFFFFF), nullptr, 0.4f),
             {x, 1.05f, 0.5f}, {0, 0, 0}, {0.07f, 0.12f, 0.07f});
        Prop(e, "topiaryStem", &room, cylinder, Lit("Stem", Hex(0x6B4A2A)), {x, 1.25f, 0.5f},
             {0, 0, 0}, {0.01f, 0.3f, 0.01f});
        Prop(e, "topiaryBall", &room, sphere, Lit("Leaves", Hex(0x3E9B5A), nullptr, 0.35f),
             {x, 1.45f, 0.5f}, {0, 0, 0}, glm::vec3(0.1f));
        for (int f = 0; f < 4; ++f)
          Prop(e, "rose", &room, sphere, Lit("Rose", Hex(0xFF5FA8), nullptr, 0.4f),
               {x + 0.07f * std::cos(f * 1.7f), 1.45f + 0.07f * std::sin(f * 1.7f), 0.42f},
               {0, 0, 0}, glm::vec3(0.018f));
      }
      return;
    }
    case art::SetKind::NeonStudio: {
      // Upright light tubes at both sides.
      for (float x : {-0.42f, 0.42f})
        Prop(e, "lightTube", &room, cylinder, glowing, {x, 1.45f, 0.55f}, {0, 0, 0},
             {0.012f, 0.8f, 0.012f});
      return;
    }
    case art::SetKind::Backstage: {
      // Bulbs round a dressing mirror that stands behind her.
      auto bulb = Unlit("Bulb", Hex(0xFFF1C2));
      for (float x : {-0.40f, 0.40f}) {
        Prop(e, "mirrorFrame", &room, cylinder, Lit("Gold", Hex(0xC89B45), nullptr, 0.5f),
             {x, 1.45f, 0.6f}, {0, 0, 0}, {0.02f, 0.9f, 0.02f});
        for (int b = 0; b < 6; ++b)
          Prop(e, "mirrorBulb", &room, sphere, bulb, {x, 1.12f + 0.13f * b, 0.57f}, {0, 0, 0},
               glm::vec3(0.022f));
      }
      return;
    }
    case art::SetKind::PhotoStudio: {
      // A silver reflector on a stand on the left, a light stand on the right.
      Prop(e, "standLeft", &room, cylinder, Lit("Stand", Hex(0x2A2A33), nullptr, 0.5f),
           {-0.42f, 1.3f, 0.55f}, {0, 0, 0}, {0.008f, 0.8f, 0.008f});
      Prop(e, "reflector", &room, cylinder, Lit("GoldReflector", Hex(0xE8D49A), nullptr, 0.9f),
           {-0.42f, 1.66f, 0.55f}, {70, 55, 0}, {0.12f, 0.006f, 0.12f});
      Prop(e, "standRight", &room, cylinder, Lit("Stand", Hex(0x2A2A33), nullptr, 0.5f),
           {0.42f, 1.3f, 0.55f}, {0, 0, 0}, {0.008f, 0.8f, 0.008f});
      Prop(e, "lampHead", &room, cylinder, glowing, {0.42f, 1.72f, 0.52f}, {80, -20, 0},
           {0.08f, 0.04f, 0.08f});
      return;
    }
  }
}

void BuildRoom(gs::Engine& e, const SceneLook& look) {
  gs::Object& room = e.CreateObject("room");
  // The set's light.
  auto& light = room.AddComponent<gs::SceneLight>();
  light.towardsLight = look.light.towardsLight;
  light.lightColor = look.light.color;
  light.skyColor = look.light.sky;
  light.groundColor = look.light.ground;
  Prop(e, "wall", &room, MakeQuad(2.6f, 2.8f),
       Unlit("Wall", glm::vec4(1.0f),
             art::WallTexture(look.set, look.wallBottom, look.wallTop, look.neon)),
       {0.0f, 1.45f, 0.95f});
  // Soft floor and a pouf-like chair back behind the streamer.
  Prop(e, "chairBack", &room, MakeUvSphere(0.5f, 32, 16),
       Lit("Chair", Mix(look.neon, Hex(0xFFFFFF), 0.55f)), {0.0f, 1.12f, 0.3f}, {0, 0, 0},
       {0.5f, 0.42f, 0.18f});
  BuildSetPieces(e, room, look);
  // The backdrop the brush rests on when the finger is off the character: an invisible plane
  // at the depth of the face.
  gs::Object& backdrop = e.CreateObject("backdrop", &room);
  backdrop.SetLayer(kBackdropLayer);
  backdrop.transform().SetPosition({0.0f, 1.4f, -0.105f});
  backdrop.AddComponent<gs::BoxCollider>().size = {3.0f, 2.0f, 0.004f};
}

// ---- palette and brushes

void BuildPalette(gs::Engine& e) {
  gs::Object& palette = e.CreateObject("palette");
  palette.transform().SetPosition({0.0f, 1.0f, -0.44f});
  auto& manager = palette.AddComponent<glam::PaletteManager>();
  manager.colorMask = gs::LayerBit(kPaletteLayer);
  palette.AddComponent<WrongPickFlash>();
  Prop(e, "paletteBoard", &palette, MakeCylinder(0.5f, 0.012f, 64),
       Lit("PaletteBoard", glm::vec4(1.0f), art::PaletteBoardTexture(), 0.2f), {0, 0.006f, 0},
       {0, 0, 0}, {0.31f, 1.0f, 0.20f});
  auto well = Lit("PaletteWell", Hex(0xD2A898), nullptr, 0.1f);
  // Nine paint blobs in two rows; each owns its collider and a highlight ring as first child.
  auto blob = MakeUvSphere(1.0f, 28, 14);
  auto ring = MakeRing(0.8f, 1.0f, 40);
  auto glow = Unlit("Highlight", Hex(0xFFFFFF, 0.9f), nullptr, true);
  // Each paint sits in a dark rim, so a white or pale paint reads as paint and not as an empty
  // well; a wrong pick flashes a red rim around the colour.
  auto rimRing = MakeRing(0.86f, 1.0f, 40);
  auto rim = Lit("PaletteRim", Hex(0x4A2440), nullptr, 0.1f);
  auto wrong = Unlit("WrongPick", Hex(0xFF2D55), nullptr, true);
  auto names = glam::MemberNames<glam::PaintColorEnum>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    int row = i < 5 ? 0 : 1;
    int col = row == 0 ? static_cast<int>(i) : static_cast<int>(i) - 5;
    float x = row == 0 ? -0.1f + 0.05f * col : -0.075f + 0.05f * col;
    float z = row == 0 ? 0.024f : -0.028f;
    auto color = PaintColorValue(static_cast<glam::PaintColorEnum>(i));
    gs::Object& c = e.CreateObject(std::string(names[i]), &palette);
    c.SetLayer(kPaletteLayer);
    c.transform().SetLocalPosition({x, 0.016f, z});
    gs::Object& highlight = Prop(e, std::string(names[i]) + "Highlight", &c, ring, glow,
                                 {0, 0.004f, 0}, {0, 0, 0}, glm::vec3(0.027f));
    highlight.SetActive(false);
    Prop(e, std::string(names[i]) + "Well", &c, blob, well, {0, -0.004f, 0}, {0, 0, 0},
         {0.0225f, 0.006f, 0.0225f});
    Prop(e, std::string(names[i]) + "Paint", &c, blob,
         Lit(std::string(names[i]), color, nullptr, 0.5f), {0, 0, 0}, {0, 0, 0},
         {0.0185f, 0.0075f, 0.0185f});
    Prop(e, std::string(names[i]) + "Shine", &c, blob,
         Unlit("Shine", Hex(0xFFFFFF, 0.55f), nullptr, true), {-0.0055f, 0.0062f, 0.005f},
         {0, 0, 0}, {0.005f, 0.0016f, 0.004f});
    Prop(e, std::string(names[i]) + "Rim", &c, rimRing, rim, {0, 0.0034f, 0}, {0, 0, 0},
         glm::vec3(0.0198f));
    Prop(e, std::string(names[i]) + "Wrong", &c, ring, wrong, {0, 0.0046f, 0}, {0, 0, 0},
         glm::vec3(0.0262f))
        .SetActive(false);
    auto& collider = c.AddComponent<gs::SphereCollider>();
    collider.radius = 0.024f;
  }
}

// The handle's direction in the brush's own frame: the brush's forward axis points into the
// surface it paints, the handle comes back towards the camera, down to the right (where the
// hand image holds it).
const glm::vec3 kHandle = glm::normalize(glm::vec3(0.42f, -0.46f, -0.78f));

gs::Object& BuildBrush(gs::Engine& e, const std::string& tag, bool big, glm::vec3 restTip,
                       glm::vec3 restHandle) {
  gs::Object& b = e.CreateObject(tag);
  b.SetTag(tag);
  // Rest pose: the handle lying along REST HANDLE.
  glm::quat rest = FromTo(kHandle, restHandle);
  b.transform().SetPosition(restTip);
  b.transform().SetRotation(rest);
  gs::Object& model = e.CreateObject("model", &b);
  model.transform().SetLocalRotation(FromTo(glm::vec3(0, 0, -1), kHandle));
  const float handleLength = big ? 0.11f : 0.10f;
  const float radius = big ? 0.0062f : 0.0046f;
  glm::vec4 lacquer = big ? Hex(0xFF4F9A) : Hex(0x9B6BFF);
  auto cylinder = MakeCylinder(1.0f, 1.0f, 24);
  auto sphere = MakeUvSphere(1.0f, 24, 12);
  // Along the model's -Z: bristles from the tip, the ferrule, the handle.
  const float bristle = big ? 0.03f : 0.022f;
  const glm::vec4 bare = big ? Hex(0xF6E3D3) : Hex(0x3A2A30);
  gs::Object& bristles = Prop(e, "bristles", &model, sphere, Lit("Bristles", bare, nullptr, 0.2f),
                              {0, 0, -bristle * 0.55f}, {0, 0, 0},
                              {big ? 0.0105f : 0.0052f, big ? 0.0105f : 0.0052f, bristle * 0.6f});
  Prop(e, "ferrule", &model, cylinder, Lit("Ferrule", Hex(0xE8E2F0), nullptr, 0.6f),
       {0, 0, -bristle - 0.012f}, {90, 0, 0}, {radius * 1.25f, 0.026f, radius * 1.25f});
  Prop(e, "handle", &model, cylinder, Lit("Handle", lacquer, nullptr, 0.45f),
       {0, 0, -bristle - 0.025f - handleLength * 0.5f}, {90, 0, 0}, {radius, handleLength, radius});
  Prop(e, "handleEnd", &model, sphere, Lit("Handle", lacquer, nullptr, 0.45f),
       {0, 0, -bristle - 0.025f - handleLength}, {0, 0, 0}, glm::vec3(radius));
  gs::Object& grip = e.CreateObject("grip", &b);
  grip.transform().SetLocalPosition(kHandle * (bristle + 0.06f));
  auto& brush = b.AddComponent<glam::Brush>();
  brush.handImagePoint = &grip;
  brush.faceDefaultPos = kBrushFacePos;
  brush.bodyDefaultPos = kBrushBodyPos;
  brush.paintMask = gs::LayerBit(kCharacterLayer);
  brush.brushEmptyMask = gs::LayerBit(kBackdropLayer);
  auto& tip = b.AddComponent<BrushTip>();
  tip.bristles = bristles.GetComponent<gs::MeshRenderer>();
  tip.bareColor = bare;
  return b;
}

// ---- cameras

gs::VirtualCamera& StageCamera(gs::Engine& e, const std::string& name, int index, glm::vec3 from,
                               glm::vec3 to, float fov) {
  gs::Object& o = e.CreateObject(name);
  o.transform().SetPosition(from);
  o.transform().SetRotation(LookRotation(from, to));
  auto& cam = o.AddComponent<gs::VirtualCamera>();
  cam.fieldOfView = fov;
  cam.traceId = index;
  cam.noise.enabled = true;
  cam.noise.amplitudeGain = 0;
  cam.noise.profile.positionAmplitude = {0.035f, 0.035f, 0.01f};
  cam.noise.profile.rotationAmplitude = {1.6f, 1.6f, 0.8f};
  cam.noise.profile.frequency = 7.0f;
  cam.SetPriority(index == glam::kCamMain ? glam::kPriorityMain : glam::kPriorityParked);
  return cam;
}

std::vector<gs::VirtualCamera*> BuildCameras(gs::Engine& e, const SceneLook& look) {
  gs::Object& mainCam = e.CreateObject("Main Camera");
  mainCam.SetTag("MainCamera");
  glm::vec3 mainFrom(0.0f, 1.58f, -1.3f), mainTo(0.0f, 1.30f, 0.0f);
  mainCam.transform().SetPosition(mainFrom);
  mainCam.transform().SetRotation(LookRotation(mainFrom, mainTo));
  auto& camera = mainCam.AddComponent<gs::Camera>();
  camera.fieldOfView = 50.0f;
  camera.nearClipPlane = 0.03f;
  camera.farClipPlane = 20.0f;
  camera.backgroundColor = look.clear;
  auto& brain = mainCam.AddComponent<gs::CameraBrain>();
  brain.defaultBlendTime = kCameraBlendTime;
  brain.defaultBlendStyle = gs::CameraBlendStyle::EaseInOut;

  std::vector<gs::VirtualCamera*> cams(8, nullptr);
  cams[glam::kCamMain] = &StageCamera(e, "MainCam", glam::kCamMain, mainFrom, mainTo, 48.0f);
  // The face and body cameras follow the brush, held to a small box round the stage's marked
  // area (the box is smaller than half the view, so some of the area always shows) and back on
  // its middle once the finger lifts.
  auto& face = StageCamera(e, "FaceCam", glam::kCamFace, kFaceFrame + glm::vec3(0, 0.022f, -0.36f),
                           kFaceFrame + glm::vec3(0, 0.01f, 0.2f), 42.0f);
  face.transposer.enabled = true;
  face.transposer.followOffset = {0.0f, 0.022f, -0.36f};
  face.transposer.xDamping = face.transposer.yDamping = face.transposer.zDamping = 1.0f;
  auto& faceFraming = face.gameObject().AddComponent<PaintFollowFraming>();
  faceFraming.stageType = glam::StageTypeEnum::PaintFace;
  faceFraming.restCentre = kFaceFrame;
  faceFraming.halfExtents = {0.03f, 0.045f, 0.0f};
  faceFraming.followWeight = 0.35f;
  cams[glam::kCamFace] = &face;
  auto& body = StageCamera(e, "BodyCam", glam::kCamBody, kBodyFrame + glm::vec3(0, 0.07f, -0.52f),
                           kBodyFrame + glm::vec3(0, 0.03f, 0.2f), 46.0f);
  body.transposer.enabled = true;
  body.transposer.followOffset = {0.0f, 0.07f, -0.52f};
  body.transposer.xDamping = body.transposer.yDamping = body.transposer.zDamping = 2.4f;
  auto& bodyFraming = body.gameObject().AddComponent<PaintFollowFraming>();
  bodyFraming.stageType = glam::StageTypeEnum::PaintBody;
  bodyFraming.restCentre = kBodyFrame;
  bodyFraming.halfExtents = {0.05f, 0.07f, 0.0f};
  bodyFraming.followWeight = 0.35f;
  cams[glam::kCamBody] = &body;
  // Both eyes and the two lenses waiting below them, wide enough for a portrait screen.
  glm::vec3 eyes = kHeadCenter + glm::vec3(0, -0.03f, -0.09f);
  cams[glam::kCamEye] =
      &StageCamera(e, "EyeCam", glam::kCamEye, eyes + glm::vec3(0, 0.006f, -0.43f), eyes, 40.0f);
  glm::vec3 tray(-0.27f, 1.0f, -0.47f);
  cams[glam::kCamLens] =
      &StageCamera(e, "LensCam", glam::kCamLens, tray + glm::vec3(0.02f, 0.44f, -0.17f),
                   tray + glm::vec3(0.0f, 0.045f, 0.0f), 40.0f);
  glm::vec3 palette(0.0f, 1.005f, -0.44f);
  cams[glam::kCamPalette] =
      &StageCamera(e, "PaletteCam", glam::kCamPalette, palette + glm::vec3(0.0f, 0.5f, -0.52f),
                   palette + glm::vec3(0, 0, 0.02f), 42.0f);
  // Far enough back that the whole head fits a portrait screen while it follows the can (the
  // spray holder also makes it look at the head).
  auto& hair = StageCamera(e, "HairCam", glam::kCamHair, kHeadCenter + glm::vec3(0, 0.08f, -0.78f),
                           kHeadCenter + glm::vec3(0, 0.03f, 0), 46.0f);
  hair.transposer.enabled = true;
  hair.transposer.followOffset = {0.0f, 0.03f, -0.7f};
  hair.transposer.xDamping = hair.transposer.yDamping = hair.transposer.zDamping = 1.0f;
  cams[glam::kCamHair] = &hair;
  // Steeply down on the spray holder; the look point sits above the cans, so they stand below
  // the order card.
  glm::vec3 holder(0.31f, 1.07f, -0.33f);
  cams[glam::kCamSprayHolder] =
      &StageCamera(e, "SprayHolderCam", glam::kCamSprayHolder,
                   holder + glm::vec3(-0.03f, 0.5f, -0.34f), holder, 40.0f);
  return cams;
}

gs::SpherePainter& BuildPainter(gs::Engine& e) {
  gs::Object& o = e.CreateObject("painter");
  auto& painter = o.AddComponent<gs::SpherePainter>();
  painter.radius = 0.0075f;
  painter.opacity = 0.5f;
  painter.scale = {1, 1, 10};
  painter.hardness = 0.3f;
  painter.blendMode.kind = gs::BlendModeKind::Texture;
  // The stages give the painter its texture; until then it has none (it is switched off and
  // every paintable texture is closed), so it holds no copy of the bare face meanwhile.
  painter.group = glam::kPaintGroupOpen;
  auto& input = o.AddComponent<gs::ScreenHitInput>();
  // Face, body and hair; the input looks through the closed ones to the surface being painted.
  input.layerMask = gs::LayerBit(kCharacterLayer) | gs::LayerBit(kHairLayer);
  // The paint lands a finger's width above the touch, so the finger never hides it.
  const int screenHeight = gs::Screen::Height() > 0 ? gs::Screen::Height() : 960;
  input.touchOffset = std::round(kTouchOffsetShare * static_cast<float>(screenHeight));
  input.spacing = 0.25f;
  input.painter = &painter;
  painter.SetEnabled(false);
  return painter;
}

// ---- tables

// The front and the edge of the table in each set: the top's own colour in the bedroom, wood in
// the loft and the garden, a neon strip in the studio, gold in the dressing room.
struct TableFinish {
  glm::vec4 front, edge;
  bool glowingEdge = false;
};

TableFinish FinishOf(const SceneLook& look, glm::vec4 top, glm::vec4 trim) {
  switch (look.set) {
    case art::SetKind::Bedroom:
      break;
    case art::SetKind::Loft:
      return {Hex(0xB07A52), trim};
    case art::SetKind::Garden:
      return {Hex(0x9A6A44), Hex(0xFFFFFF)};
    case art::SetKind::NeonStudio:
      return {Hex(0x1E1A2E), look.neon, true};
    case art::SetKind::Backstage:
      return {Hex(0x5A2A1E), Hex(0xF2C45A)};
    case art::SetKind::PhotoStudio:
      return {Hex(0xF4F4F8), Hex(0x2A2A33)};
  }
  return {Mix(top, Hex(0x000000), 0.12f), trim};
}

gs::Object& Table(gs::Engine& e, const std::string& name, const SceneLook& look, glm::vec4 top,
                  glm::vec4 trim, glm::vec4 accent) {
  const TableFinish finish = FinishOf(look, top, trim);
  gs::Object& t = e.CreateTemplate(name);
  auto box = MakeBox({1.0f, 1.0f, 1.0f});
  auto cylinder = MakeCylinder(1.0f, 1.0f, 32);
  auto sphere = MakeUvSphere(1.0f, 24, 12);
  const float y = character::kTableTopY;
  Prop(e, "tableTop", &t, box, Lit("TableTop", glm::vec4(1.0f), art::TableTopTexture(top), 0.15f),
       {0, y - 0.015f, -0.40f}, {0, 0, 0}, {1.5f, 0.03f, 0.54f});
  Prop(e, "tableEdge", &t, box,
       finish.glowingEdge ? Unlit("TableEdge", finish.edge)
                          : Lit("TableEdge", finish.edge, nullptr, 0.5f),
       {0, y - 0.034f, -0.667f}, {0, 0, 0}, {1.5f, 0.012f, 0.008f});
  Prop(e, "tableFront", &t, box, Lit("TableFront", finish.front), {0, y - 0.3f, -0.64f}, {0, 0, 0},
       {1.48f, 0.55f, 0.02f});
  // Props: a brush cup, a lipstick, a perfume bottle, a round mirror and a streaming mic.
  Prop(e, "lipstickCase", &t, cylinder, Lit("Gold", Hex(0xF2C45A), nullptr, 0.6f),
       {-0.36f, y + 0.025f, -0.34f}, {0, 0, 0}, {0.012f, 0.05f, 0.012f});
  Prop(e, "lipstick", &t, cylinder, Lit("Lipstick", accent, nullptr, 0.4f),
       {-0.36f, y + 0.062f, -0.34f}, {0, 0, -8}, {0.009f, 0.028f, 0.009f});
  Prop(e, "perfume", &t, box, Lit("Glass", Mix(accent, Hex(0xFFFFFF), 0.5f), nullptr, 0.8f),
       {-0.30f, y + 0.04f, -0.26f}, {0, -20, 0}, {0.06f, 0.08f, 0.035f});
  Prop(e, "perfumeCap", &t, sphere, Lit("Gold", Hex(0xF2C45A), nullptr, 0.6f),
       {-0.30f, y + 0.092f, -0.26f}, {0, 0, 0}, glm::vec3(0.016f));
  Prop(e, "mirror", &t, cylinder, Lit("MirrorFrame", trim, nullptr, 0.5f),
       {-0.46f, y + 0.2f, -0.24f}, {90, -25, 0}, {0.13f, 0.012f, 0.13f});
  Prop(e, "mirrorGlass", &t, cylinder, Lit("Mirror", Hex(0xDDEBFF), nullptr, 0.9f),
       {-0.457f, y + 0.2f, -0.247f}, {90, -25, 0}, {0.115f, 0.014f, 0.115f});
  Prop(e, "mirrorStand", &t, cylinder, Lit("MirrorFrame", trim, nullptr, 0.5f),
       {-0.46f, y + 0.04f, -0.24f}, {0, 0, 0}, {0.012f, 0.08f, 0.012f});
  Prop(e, "micHead", &t, sphere, Lit("Mic", Hex(0x2A2333), nullptr, 0.6f), {0.6f, y + 0.28f, -0.5f},
       {0, 0, 0}, {0.035f, 0.05f, 0.035f});
  Prop(e, "micStand", &t, cylinder, Lit("Mic", Hex(0x4A4055), nullptr, 0.5f),
       {0.6f, y + 0.12f, -0.5f}, {0, 0, 0}, {0.008f, 0.24f, 0.008f});
  return t;
}

}  // namespace

WorldParts BuildWorld(gs::Engine& engine, const SceneLook& look) {
  WorldParts parts;
  BuildRoom(engine, look);
  Character c = BuildCharacter(engine, look);
  parts.animator = c.animator;
  parts.facePaint = c.face;
  parts.bodyPaint = c.body;
  parts.hairPaint = c.hair;
  parts.faceRenderer = c.faceRenderer;
  parts.eyeRenderer = c.eyeRenderer;
  parts.hairRenderer = c.hairRenderer;
  parts.head = c.head;
  BuildPalette(engine);
  BuildBrush(engine, "BigBrush", true, {0.215f, 1.013f, -0.47f}, {0.55f, 0.02f, 0.83f});
  BuildBrush(engine, "SmallBrush", false, {0.20f, 1.011f, -0.55f}, {0.62f, 0.02f, 0.78f});
  parts.cameras = BuildCameras(engine, look);
  parts.painter = &BuildPainter(engine);
  BuildLensTray(engine, parts);
  BuildSprayHolder(engine, parts);
  return parts;
}

namespace {
struct TableStyle {
  const char* name;
  std::uint32_t top, trim, accent;
};
constexpr TableStyle kTableStyles[] = {{"TablePink", 0xFFC2DA, 0xF2C45A, 0xE8283C},
                                       {"TableWhite", 0xF6F2FA, 0xC7A6FF, 0xFF5FA8},
                                       {"TableMint", 0xBFF2E4, 0xFFFFFF, 0x9B4DFF}};
}  // namespace

bool MakeTableTop(std::size_t index) {
  if (index >= std::size(kTableStyles)) return false;
  art::TableTopTexture(Hex(kTableStyles[index].top));
  return true;
}

const std::vector<std::string>& TableNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const TableStyle& s : kTableStyles) out.push_back(s.name);
    return out;
  }();
  return names;
}

void MakeTableTemplates(gs::Engine& engine, glam::AssetRegistry& assets, const SceneLook& look,
                        std::vector<gs::Object*>& made) {
  for (const TableStyle& s : kTableStyles) {
    gs::Object& t = Table(engine, s.name, look, Hex(s.top), Hex(s.trim), Hex(s.accent));
    assets.AddTemplate(s.name, t);
    made.push_back(&t);
  }
}

}  // namespace content
