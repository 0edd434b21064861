// The spray holder, its cans, the spray manager and the hair paint target of a level scene.
#include "content/scenes/spray_holder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/art/paint_colors.h"
#include "content/character/body_shape.h"
#include "content/character/character_meshes.h"
#include "content/procedural/meshes.h"
#include "content/procedural/pixels.h"
#include "content/scenes/level_world.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/props.h"
#include "content/scenes/scene_look.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/show/game_engine.h"
#include "game/tools/percentage_calculator.h"
#include "game/tools/spray_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/texel_map.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/raycast.h"
#include "platform/physics/triangle_bvh.h"
#include "platform/render/renderers.h"
#include "platform/ui/particles.h"

namespace content {
namespace {

using character::kHeadCenter;
using character::kTableTopY;

// Where the holder stands on the table: right of the palette, behind the resting brushes and
// clear of the lens tray on the left (the cans' axes run 0.068 in front of this point).
constexpr glm::vec3 kHolderPos{0.31f, kTableTopY, -0.262f};
constexpr float kCanSpacing = 0.07f;

// The can in its own frame (see the header): the can's axis runs up local Y at depth kCanZ.
constexpr float kCanZ = -0.068f;
constexpr float kCanRadius = 0.021f;
constexpr float kCanBottom = -0.135f;  // local y of the can's base
constexpr float kCanTop = -0.025f;     // local y of the shoulder
constexpr glm::vec3 kNozzle{0.0f, -0.004f, kCanZ + 0.016f};

// The mist a can blows from its nozzle while the finger is down: soft dots of the can's colour
// that widen and fade as they drift into the hair (world space, so they stay where they were
// blown as the can moves on).
void AddSprayEffect(gs::Engine& e, gs::Object& can, glm::vec4 color) {
  gs::Object& effect = e.CreateObject("sprayEffect", &can);
  effect.transform().SetLocalPosition(kNozzle + glm::vec3(0, 0, 0.004f));
  auto& mist = effect.AddComponent<gs::ParticleSystem>();
  mist.space = gs::ParticleSpace::World;
  mist.playOnAwake = true;
  mist.looping = true;
  mist.duration = 1.0f;
  mist.maxParticles = 320;
  mist.rateOverTime = 220.0f;
  mist.shape = gs::ParticleShape::Cone;
  mist.shapeDirection = {0.0f, 0.0f, 1.0f};
  mist.shapeAngle = 16.0f;
  mist.shapeRadius = 0.002f;
  mist.startLifetime = {0.22f, 0.4f};
  mist.startSpeed = {0.14f, 0.26f};
  mist.startSize = {0.006f, 0.013f};
  mist.drag = 2.5f;
  mist.startColorA = WithAlpha(color, 0.75f);
  mist.startColorB = WithAlpha(Mix(color, Hex(0xFFFFFF), 0.45f), 0.6f);
  mist.colorOverLifetime.keys = {
      {0.0f, glm::vec4(1.0f)}, {0.6f, glm::vec4(1, 1, 1, 0.7f)}, {1.0f, glm::vec4(1, 1, 1, 0.0f)}};
  mist.sizeOverLifetime.keys = {{0.0f, 0.6f}, {1.0f, 2.6f}};
  mist.sprite = gs::ParticleSprite::Dot;
  mist.seed = 7u + static_cast<std::uint64_t>(can.name().size());
  effect.SetActive(false);
}

// One can: its model (child 0), the spray effect (child 1) and the hand point (child 2).
// MESH with its vertices scaled by SCALE and moved by OFFSET.
gs::MeshPtr Placed(const gs::Mesh& mesh, glm::vec3 scale, glm::vec3 offset) {
  auto m = std::make_shared<gs::Mesh>(mesh);
  for (glm::vec3& p : m->positions) p = p * scale + offset;
  for (glm::vec3& n : m->normals) n = glm::normalize(n / scale);
  return m;
}

gs::Object& BuildCan(gs::Engine& e, gs::Object& holder, const std::string& name, glm::vec4 color,
                     glm::vec3 localPos) {
  gs::Object& can = e.CreateObject(name, &holder);
  can.SetLayer(kSprayLayer);
  can.transform().SetLocalPosition(localPos);
  // The can's body is drawn by the can itself, so its screen box is the can's (the object's
  // origin is the nozzle's aim point, in the air in front of it).
  const float height = kCanTop - kCanBottom;
  auto& bodyRenderer = can.AddComponent<gs::MeshRenderer>();
  bodyRenderer.mesh = Placed(*MakeCylinder(1.0f, 1.0f, 32), {kCanRadius, height, kCanRadius},
                             {0, kCanBottom + height * 0.5f, kCanZ});
  bodyRenderer.SetMaterial(Lit(name + "Can", color, nullptr, 0.45f));
  auto& collider = can.AddComponent<gs::BoxCollider>();
  collider.center = {0.0f, (kCanBottom + kCanTop) * 0.5f + 0.01f, kCanZ};
  collider.size = {kCanRadius * 2.4f, kCanTop - kCanBottom + 0.04f, kCanRadius * 2.4f};

  gs::Object& model = e.CreateObject("model", &can);
  auto cylinder = MakeCylinder(1.0f, 1.0f, 32);
  auto sphere = MakeUvSphere(1.0f, 24, 12);
  const glm::vec4 metal = Hex(0xE9E4F2);
  const glm::vec4 dark = Mix(color, Hex(0x000000), 0.35f);
  // A pale label band and a glossy stripe down the front.
  Prop(e, "label", &model, cylinder,
       Lit(name + "Label", Mix(color, Hex(0xFFFFFF), 0.7f), nullptr, 0.2f),
       {0, kCanBottom + height * 0.45f, kCanZ}, glm::vec3(0.0f),
       {kCanRadius * 1.02f, height * 0.32f, kCanRadius * 1.02f});
  Prop(e, "labelMark", &model, sphere, Lit(name + "Mark", dark, nullptr, 0.4f),
       {0, kCanBottom + height * 0.45f, kCanZ - kCanRadius * 1.01f}, glm::vec3(0.0f),
       {0.009f, 0.012f, 0.002f});
  // The rim round the base reaches a little below the body, so the two bottoms never meet.
  Prop(e, "base", &model, cylinder, Lit("CanRim", metal, nullptr, 0.3f),
       {0, kCanBottom + 0.0015f, kCanZ}, glm::vec3(0.0f),
       {kCanRadius * 1.04f, 0.006f, kCanRadius * 1.04f});
  Prop(e, "shoulder", &model, sphere, Lit("CanRim", metal, nullptr, 0.6f), {0, kCanTop, kCanZ},
       glm::vec3(0.0f), {kCanRadius, 0.011f, kCanRadius});
  Prop(e, "cap", &model, cylinder,
       Lit(name + "Cap", Mix(color, Hex(0xFFFFFF), 0.25f), nullptr, 0.5f),
       {0, kCanTop + 0.014f, kCanZ}, glm::vec3(0.0f), {0.0105f, 0.016f, 0.0105f});
  Prop(e, "capTop", &model, sphere,
       Lit(name + "Cap", Mix(color, Hex(0xFFFFFF), 0.25f), nullptr, 0.5f),
       {0, kCanTop + 0.022f, kCanZ}, glm::vec3(0.0f), {0.0105f, 0.004f, 0.0105f});
  Prop(e, "nozzle", &model, cylinder, Lit("Nozzle", Hex(0x2A2333), nullptr, 0.3f),
       {0, kNozzle.y, kNozzle.z - 0.004f}, {90, 0, 0}, {0.0028f, 0.008f, 0.0028f});

  AddSprayEffect(e, can, color);

  gs::Object& hand = e.CreateObject("handPoint", &can);
  hand.transform().SetLocalPosition({0.004f, kCanBottom + height * 0.4f, kCanZ - kCanRadius});
  return can;
}

void BuildHolderModel(gs::Engine& e, gs::Object& holder, glm::vec4 accent) {
  auto box = MakeBox({1.0f, 1.0f, 1.0f});
  auto cylinder = MakeCylinder(1.0f, 1.0f, 40);
  const float width = kCanSpacing * 3.0f + 0.02f;
  const glm::vec4 shell = Mix(accent, Hex(0xFFFFFF), 0.55f);
  const glm::vec4 rim = Hex(0xFFFFFF);
  gs::Object& model = e.CreateObject("holderModel", &holder);
  // A low stand with three round wells and a back board carrying a sign.
  Prop(e, "base", &model, box, Lit("HolderBase", shell, nullptr, 0.35f), {0, 0.008f, kCanZ},
       glm::vec3(0.0f), {width, 0.016f, 0.07f});
  Prop(e, "baseTrim", &model, box, Lit("HolderTrim", rim, nullptr, 0.5f),
       {0, 0.0165f, kCanZ - 0.035f}, glm::vec3(0.0f), {width, 0.003f, 0.004f});
  Prop(e, "back", &model, box, Lit("HolderBack", shell, nullptr, 0.35f), {0, 0.05f, kCanZ + 0.033f},
       glm::vec3(0.0f), {width, 0.1f, 0.008f});
  Prop(e, "sign", &model, box, Lit("HolderSign", accent, nullptr, 0.45f),
       {0, 0.082f, kCanZ + 0.028f}, glm::vec3(0.0f), {width * 0.62f, 0.026f, 0.003f});
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * kCanSpacing;
    Prop(e, "well" + std::to_string(i), &model, cylinder, Lit("HolderWell", rim, nullptr, 0.5f),
         {x, 0.018f, kCanZ}, glm::vec3(0.0f), {kCanRadius * 1.35f, 0.006f, kCanRadius * 1.35f});
  }
}

// ---- the hair target's mask

// For every texel of the hair chart: whether the hair camera shows it, facing it. Computed once
// (the hair mesh and the camera are the same in every level scene), a batch of texels a step.
struct HairView {
  int width = 0, height = 0;
  std::vector<std::uint8_t> visible;
  std::size_t next = 0;  // the next tile of the texel map to look at
  bool done = false;
  // The whole hair's tree, while the view is being made: nothing else casts at the whole hair
  // (its collider holds the reachable part), so it goes once the view is complete.
  std::shared_ptr<const gs::TriangleBvh> hairTree;
};

// Where the hair camera stands while spraying, in the head's frame: 0.7 in front of the can,
// which sits on the front of the hair, in the middle or over either side of it.
constexpr glm::vec3 kViewPoints[] = {
    {-0.09f, 0.06f, -0.8f}, {0.0f, 0.06f, -0.8f}, {0.09f, 0.06f, -0.8f}};
constexpr float kMinFacing = 0.2f;

// The triangle tree of MESH that the engine's colliders share (the face's is built for its
// collider anyway), or one of its own outside an engine.
std::shared_ptr<const gs::TriangleBvh> TreeOf(const gs::MeshPtr& mesh) {
  if (gs::Engine::HasCurrent()) return gs::Engine::Current().Service<gs::MeshBvhCache>().Get(mesh);
  return std::make_shared<const gs::TriangleBvh>(*mesh);
}

HairView& View() {
  static HairView view;
  return view;
}

// Looks at the next batch of the hair's texels; true once the view is complete (or there is no
// map to look at).
bool SeeHairSome(const gs::PaintableTexture& hair) {
  HairView& view = View();
  const gs::TexelMap* map = hair.texelMap();
  if (!map) return true;
  if (view.width != map->width() || view.height != map->height()) {
    view.width = map->width();
    view.height = map->height();
    view.visible.assign(static_cast<std::size_t>(view.width * view.height), 0);
    view.next = 0;
    view.done = false;
  }
  if (view.done) return true;
  // Everything in the head's frame: the hair, and the face that hides the hair behind it. The
  // whole hair's tree takes a step of its own.
  if (!view.hairTree) {
    view.hairTree = std::make_shared<const gs::TriangleBvh>(character::HairMesh());
    return false;
  }
  const auto faceTree = TreeOf(character::FaceMesh());
  const gs::TriangleBvh& hairBvh = *view.hairTree;
  const gs::TriangleBvh& faceBvh = *faceTree;
  auto seen = [&](const glm::vec3& p, const glm::vec3& n, const glm::vec3& eye) {
    glm::vec3 toEye = eye - p;
    const float distance = glm::length(toEye);
    toEye /= distance;
    if (glm::dot(n, toEye) < kMinFacing) return false;
    const glm::vec3 from = p + n * 0.003f;
    return !hairBvh.Occluded(from, toEye, distance) && !faceBvh.Occluded(from, toEye, distance);
  };
  // A sixth of the tiles a step, each unpacked once.
  constexpr std::size_t kShares = 6;
  const auto tiles = map->tiles();
  const std::size_t end =
      std::min(tiles.size(), view.next + (tiles.size() + kShares - 1) / kShares);
  map->ForEachPoint(
      view.next, end, [&](int x, int y, const glm::vec3& position, gs::PackedNormal normal) {
        const glm::vec3 n = normal.Unpack();
        for (const glm::vec3& eye : kViewPoints)
          if (seen(position, n, eye)) {
            view.visible[static_cast<std::size_t>(y) * static_cast<std::size_t>(view.width) +
                         static_cast<std::size_t>(x)] = 1;
            break;
          }
      });
  view.next = end;
  view.done = end == tiles.size();
  if (view.done) view.hairTree.reset();
  return view.done;
}

const HairView& VisibleHair(const gs::PaintableTexture& hair) {
  while (!SeeHairSome(hair)) {
  }
  return View();
}

}  // namespace

// The hair a player can reach from the front: the triangles the hair camera sees past the face.
// The hair is one sheet, drawn from both sides; through the face, a ray would otherwise find the
// back hair behind the head and put the can inside it. Made once: every level scene has the
// same hair and face.
gs::MeshPtr ReachableHairMesh() {
  static gs::MeshPtr reachable;
  if (reachable) return reachable;
  const gs::MeshPtr& hair = character::HairMesh();
  if (!hair) return hair;
  const auto faceTree = TreeOf(character::FaceMesh());
  const gs::TriangleBvh& faceBvh = *faceTree;
  // Only a collider reads it: the corners, their UVs (where a hit lands on the texture) and the
  // triangles; no normals, colours or shapes. It keeps just the corners of the triangles it
  // keeps (the back hair's stay out), numbered in the order the hair has them: the same
  // triangles in the same order, so a ray meets the same floats as on the whole hair.
  auto mesh = std::make_shared<gs::Mesh>();
  mesh->name = "HairReachable";
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i + 2 < hair->indices.size(); i += 3) {
    const std::uint32_t a = hair->indices[i], b = hair->indices[i + 1], c = hair->indices[i + 2];
    const glm::vec3 centre = (hair->positions[a] + hair->positions[b] + hair->positions[c]) / 3.0f;
    bool seen = false;
    for (const glm::vec3& eye : kViewPoints) {
      const glm::vec3 toEye = eye - centre;
      const float distance = glm::length(toEye);
      if (!faceBvh.Occluded(centre, toEye / distance, distance)) {
        seen = true;
        break;
      }
    }
    if (seen) kept.insert(kept.end(), {a, b, c});
  }
  constexpr auto kUnused = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> renumbered(hair->positions.size(), kUnused);
  for (std::uint32_t corner : kept) renumbered[corner] = 0;
  // A collider reads UVs only when there is one per corner.
  const bool withUvs = hair->uvs.size() == hair->positions.size();
  std::uint32_t next = 0;
  for (std::size_t v = 0; v < renumbered.size(); ++v) {
    if (renumbered[v] == kUnused) continue;
    renumbered[v] = next++;
    mesh->positions.push_back(hair->positions[v]);
    if (withUvs) mesh->uvs.push_back(hair->uvs[v]);
  }
  mesh->positions.shrink_to_fit();
  mesh->uvs.shrink_to_fit();
  mesh->indices.reserve(kept.size());
  for (std::uint32_t corner : kept) mesh->indices.push_back(renumbered[corner]);
  reachable = std::move(mesh);
  return reachable;
}

namespace {

gs::Rgba8 Sample(const gs::Texture& t, int x, int y, int width, int height) {
  if (t.width() == width && t.height() == height) return t.Get(x, y);
  const int sx = std::min(t.width() - 1, x * t.width() / width);
  const int sy = std::min(t.height() - 1, y * t.height() / height);
  return t.Get(sx, sy);
}

}  // namespace

void BuildSprayHolder(gs::Engine& engine, WorldParts& world) {
  gs::Object& holder = engine.CreateObject("sprayHolder");
  holder.transform().SetPosition(kHolderPos);
  holder.transform().SetEulerAngles({0.0f, -8.0f, 0.0f});
  BuildHolderModel(engine, holder, Hex(0xFF5FA8));
  const auto names = glam::MemberNames<glam::SprayColorEnum>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name(names[i]);
    const glm::vec4 color = NamedColor(name).value_or(Hex(0xFFFFFF));
    const float x = (static_cast<float>(i) - 1.0f) * kCanSpacing;
    BuildCan(engine, holder, name, color, {x, 0.021f - kCanBottom, 0.0f});
  }

  // The backdrop the can slides on off the hair: a pane round the head at the depth of the
  // face, no larger than the hair camera can follow with the whole head in view.
  gs::Object& backdrop = engine.CreateObject("sprayBackdrop");
  backdrop.SetLayer(kSprayBackdropLayer);
  // It stands just in front of the nose tip: behind it, a can dragged over the face would sink
  // into the head and vanish.
  backdrop.transform().SetPosition(kHeadCenter + glm::vec3(0.0f, 0.03f, -0.125f));
  backdrop.AddComponent<gs::BoxCollider>().size = {0.3f, 0.32f, 0.004f};

  auto& manager = holder.AddComponent<glam::SprayManager>();
  manager.sprayStartPos = kSprayStartPos;
  manager.sprayMask = gs::LayerBit(kSprayLayer);
  manager.hairMask = gs::LayerBit(kHairLayer);
  manager.rayMask = gs::LayerBit(kSprayBackdropLayer);

  // The can and the spray find only the hair a player can reach.
  if (world.hairRenderer)
    if (auto* collider = world.hairRenderer->gameObject().GetComponent<gs::MeshCollider>())
      collider->mesh = ReachableHairMesh();

  // The hair camera follows the can but keeps its eyes on the head.
  if (world.cameras.size() > glam::kCamHair && world.cameras[glam::kCamHair] && world.head)
    world.cameras[glam::kCamHair]->lookAt = world.head;
}

void MakeHairTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& hair,
                     std::vector<gs::Object*>& made) {
  gs::Object& t = engine.CreateTemplate(kHairTarget);
  auto& counter = t.AddComponent<gs::ChangeCounter>(&hair);
  counter.threshold = kHairCounterThreshold;
  auto& meter = t.AddComponent<glam::PercentageCalculator>();
  meter.changeCounter = &counter;
  meter.maxCount = 1.0f;
  assets.AddTemplate(t.name(), t);
  made.push_back(&t);
}

bool PrepareHairTarget(gs::Object& target, const gs::Texture& before, const gs::Texture& after) {
  auto* counter = target.GetComponent<gs::ChangeCounter>();
  auto* meter = target.GetComponent<glam::PercentageCalculator>();
  if (!counter || !meter || !counter->paintableTexture) return false;
  gs::PaintableTexture& hair = *counter->paintableTexture;
  hair.Prepare();
  const HairView& view = VisibleHair(hair);
  if (view.width == 0) return false;
  auto mask = std::make_shared<gs::Texture>("HairDyeMask", view.width, view.height,
                                            gs::Rgba8{0, 0, 0, 255});
  const int limit = static_cast<int>(std::lround(kHairMaskDifference * 255.0f));
  int inside = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      if (!view.visible[static_cast<std::size_t>(y * view.width + x)]) continue;
      const gs::Rgba8 a = Sample(before, x, y, view.width, view.height);
      const gs::Rgba8 b = Sample(after, x, y, view.width, view.height);
      const int d = std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)),
                              std::abs(int(a.b) - int(b.b))});
      if (d <= limit) continue;
      mask->Set(x, y, {255, 255, 255, 255});
      ++inside;
    }
  counter->mask = mask;
  meter->maxCount = std::max(1.0f, kHairFullShare * static_cast<float>(inside));
  return true;
}

bool WarmVisibleHair(gs::PaintableTexture& hair) {
  // A hair that cannot be painted fails again, with its message, when it wakes.
  try {
    hair.Prepare();
  } catch (const std::exception&) {
    return true;
  }
  return SeeHairSome(hair);
}

}  // namespace content
