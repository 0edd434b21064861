// Paint-target templates: coverage meter, change counter with the design's mask, dashed marker.
#include "content/scenes/paint_targets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/art/hud_art.h"
#include "content/character/body_shape.h"
#include "content/character/character_meshes.h"
#include "content/character/look_library.h"
#include "content/procedural/contour.h"
#include "content/procedural/pixels.h"
#include "game/show/asset_registry.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/render/renderers.h"

namespace content {
namespace {

using character::Chart;

// Builds the paint targets in two steps. MakePaintTargets gives each kind a template with an empty
// mesh, a counter and a meter; PreparePaintTarget later fills in the mask, the full count and the
// marker for one stage. A marker starts as the outline of the design's zone in flat chart
// coordinates, is resampled to even steps, laid on the skin and widened into a textured ribbon.
// Finished markers stay in a static map and targets share them by pointer, so editing one mesh in
// place changes every target of its kind.
struct MarkerStyle {
  float spacing, lift, halfWidth, period;
};

// The ribbon is twice halfWidth across. Keep spacing well below period: the face has 0.0075 /
// 0.0012, about 6 points to a dash repeat, and the body 0.016 / 0.0025, also about 6.
MarkerStyle StyleOf(Chart chart) {
  return chart == Chart::Face ? MarkerStyle{0.0012f, 0.0016f, 0.00115f, 0.0075f}
                              : MarkerStyle{0.0025f, 0.0028f, 0.0026f, 0.016f};
}

// World position and outward normal of zone point XY on the chart's surface.
glm::vec3 SurfaceAt(Chart chart, glm::vec2 xy, float lift, glm::vec3& normal) {
  // Face points are relative to the head's centre and must be shifted; chest points are used as
  // they come. The normal is a direction, so it needs no shift.
  if (chart == Chart::Face)
    return character::FaceSurfacePoint(xy, lift, &normal) + character::kHeadCenter;
  return character::ChestSurfacePoint(xy, lift, &normal);
}

gs::MeshPtr MarkerMesh(const character::Design& design) {
  auto mesh = std::make_shared<gs::Mesh>();
  mesh->name = "Marker";
  MarkerStyle style = StyleOf(design.chart);
  // The margin of 0.01 on each side keeps an outline that touches the design's box inside the
  // traced area.
  glm::vec4 box = design.box + glm::vec4(-0.01f, -0.01f, 0.01f, 0.01f);
  auto loops = ContourOf(design.zone, box, design.chart == Chart::Face ? 0.0008f : 0.0015f, 0.01f);
  for (const Polyline& raw : loops) {
    Polyline line = Resample(raw, style.spacing);
    const std::size_t n = line.points.size();
    if (n < 3) continue;
    std::vector<glm::vec3> points(n), normals(n);
    for (std::size_t i = 0; i < n; ++i)
      points[i] = SurfaceAt(design.chart, line.points[i], style.lift, normals[i]);
    auto first = static_cast<std::uint32_t>(mesh->positions.size());
    float along = 0;
    // A closed loop emits its first point again at i == n, so the last quad closes the ring while
    // u keeps growing; reusing the first pair would run the dashes back to 0. Four points give 5
    // pairs closed, 4 pairs open.
    for (std::size_t i = 0; i <= n; ++i) {
      std::size_t k = i % n;
      if (!line.closed && i == n) break;
      glm::vec3 prev = points[(k + n - 1) % n], next = points[(k + 1) % n];
      // The wrapped neighbour of an open line's end is its other end, so the point itself stands
      // in and the tangent is one-sided.
      if (!line.closed && k == 0) prev = points[k];
      if (!line.closed && k == n - 1) next = points[k];
      glm::vec3 tangent = next - prev;
      glm::vec3 side = glm::cross(normals[k], tangent);
      float len = glm::length(side);
      // Coinciding neighbours give a zero cross product; the fixed axis avoids dividing by zero
      // and putting NaN in the vertices.
      side = len > 0 ? side / len : glm::vec3(1, 0, 0);
      // Measured between the points on the skin, not on the flat chart, so dashes keep their
      // length where the surface curves.
      if (i > 0) along += glm::length(points[k] - points[(k + n - 1) % n]);
      for (float s : {-1.0f, 1.0f}) {
        mesh->positions.push_back(points[k] + side * (s * style.halfWidth));
        mesh->normals.push_back(normals[k]);
        // u counts dash repeats and passes 1: on the face, 0.015 along the line gives u = 2. v
        // runs from 0 to 1 across the ribbon.
        mesh->uvs.emplace_back(along / style.period, s < 0 ? 0.0f : 1.0f);
      }
    }
    // Counted from this loop's first vertex, so no quad joins it to the loop before.
    auto pairs = (static_cast<std::uint32_t>(mesh->positions.size()) - first) / 2;
    for (std::uint32_t i = 0; i + 1 < pairs; ++i) {
      std::uint32_t a = first + 2 * i;
      // With first = 10 and i = 1, a is 12 and the quad is 12, 13, 14 and 14, 13, 15.
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
  }
  return mesh;
}

gs::MaterialPtr MarkerMaterial(const std::string& name, glm::vec4 color) {
  auto m = gs::MakeMaterial(name, glm::vec4(1.0f), art::DashTexture(color));
  m->look = gs::MaterialLook::Unlit;
  m->transparent = true;
  return m;
}

// The marker of a kind of target: it follows the zone of the design alone (its colours do not
// change the outline), so it is made the first time a level asks for it and shared from then on
// by every target of the kind (one a kind: thirteen at most, 0.3 MB for all of them).
gs::MeshPtr MarkerOf(const PaintTargetKind& kind) {
  static std::map<std::string, gs::MeshPtr, std::less<>> made;
  gs::MeshPtr& slot = made[kind.name];
  // When no design comes back the slot stays null, and the next call tries again.
  if (!slot)
    if (auto design = character::MakeDesign(kind.chart, kind.design, {Hex(0xFF5FA8)}))
      slot = MarkerMesh(*design);
  return slot;
}

}  // namespace

std::size_t MarkerMeshBytes() {
  std::size_t bytes = 0;
  for (const PaintTargetKind& kind : PaintTargetKinds())
    if (const gs::MeshPtr mesh = MarkerOf(kind))
      bytes += mesh->positions.size() * sizeof(glm::vec3) +
               mesh->normals.size() * sizeof(glm::vec3) + mesh->uvs.size() * sizeof(glm::vec2) +
               mesh->indices.size() * sizeof(std::uint32_t);
  return bytes;
}

const std::vector<PaintTargetKind>& PaintTargetKinds() {
  // Names must stay unique: each is the template's name, the key of the marker map and what
  // PaintTargetKindOf searches for.
  static const std::vector<PaintTargetKind> kinds = {
      {"FaceLine_Blush", Chart::Face, "Blush"},
      {"FaceLine_Lips", Chart::Face, "Lips"},
      {"FaceLine_Eyeshadow", Chart::Face, "Eyeshadow"},
      {"FullFaceLine_Butterfly", Chart::Face, "Butterfly"},
      {"FaceLine_Stars", Chart::Face, "Stars"},
      {"FaceLine_Freckles", Chart::Face, "Freckles"},
      {"FaceLine_Gradient", Chart::Face, "Gradient"},
      {"BodyLine_Hearts", Chart::Body, "Hearts"},
      {"BodyLine_Tattoo", Chart::Body, "Tattoo"},
      {"BodyLine_Glitter", Chart::Body, "Glitter"},
      {"BodyLine_Stripes", Chart::Body, "Stripes"},
      {"BodyLine_Flames", Chart::Body, "Flames"},
      {"BodyLine_Wings", Chart::Body, "Wings"},
  };
  return kinds;
}

// The match is exact, and the pointer stays valid because the list is static and never changes.
// Null means no such kind.
const PaintTargetKind* PaintTargetKindOf(std::string_view name) {
  for (const PaintTargetKind& k : PaintTargetKinds())
    if (k.name == name) return &k;
  return nullptr;
}

void MakePaintTargets(gs::Engine& engine, glam::AssetRegistry& assets, gs::PaintableTexture& face,
                      gs::PaintableTexture& body, std::vector<gs::Object*>& made) {
  for (const PaintTargetKind& kind : PaintTargetKinds()) {
    gs::Object& t = engine.CreateTemplate(kind.name);
    auto white = MarkerMaterial(kind.name + "White", Hex(0xFFFFFF));
    auto green = MarkerMaterial(kind.name + "Green", Hex(0x3DFF8A));
    auto& renderer = t.AddComponent<gs::MeshRenderer>();
    renderer.SetMaterial(white);
    // An empty mesh draws nothing until PreparePaintTarget swaps in the marker.
    renderer.mesh = std::make_shared<gs::Mesh>();
    auto& counter = t.AddComponent<gs::ChangeCounter>(kind.chart == Chart::Face ? &face : &body);
    counter.threshold = kCounterThreshold;
    auto& meter = t.AddComponent<glam::PercentageCalculator>();
    meter.dotMeshRenderer = &renderer;
    meter.dotWhiteMat = white;
    meter.dotGreenMat = green;
    meter.changeCounter = &counter;
    meter.maxCount = 1.0f;
    assets.AddTemplate(kind.name, t);
    made.push_back(&t);
  }
}

bool PreparePaintTarget(gs::Object& target, const gs::Texture& before, const gs::Texture& after) {
  const PaintTargetKind* kind = PaintTargetKindOf(target.name());
  auto* counter = target.GetComponent<gs::ChangeCounter>();
  auto* meter = target.GetComponent<glam::PercentageCalculator>();
  auto* renderer = target.GetComponent<gs::MeshRenderer>();
  // Checked before anything is written, so a false return leaves the target as it was.
  if (!kind || !counter || !meter || !renderer) return false;
  character::DesignMask mask =
      character::StageMask(kind->chart, kind->design, before, after, kMaskDifference);
  counter->maskBits = mask.bits;
  counter->mask = nullptr;
  // A mask of 10,000 texels is full at about 8,800. An empty mask still gives 1, so the full count
  // is never zero.
  meter->maxCount = std::max(1.0f, kFullShare * static_cast<float>(mask.chartTexels));
  // Only the local pointer is moved; the map keeps its own. Without a marker the target keeps its
  // old mesh and still counts.
  if (gs::MeshPtr marker = MarkerOf(*kind)) renderer->mesh = std::move(marker);
  return true;
}

}  // namespace content
