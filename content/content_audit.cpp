// The content audit: built scenes looked at, paint targets painted whole.
#include "content/content_audit.h"

#include <algorithm>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>

#include "content/character/character_art.h"
#include "content/character/character_meshes.h"
#include "content/character/look_library.h"
#include "content/content.h"
#include "content/content_check.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/paint_targets.h"
#include "content/scenes/scene_look.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "framework/startup.h"
#include "game/show/asset_registry.h"
#include "game/show/enums.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/texel_map.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/services/resources.h"

namespace content {
namespace {

using quorvel::ContentProblem;

// Seconds passed to each settling frame after the first, which gets 0.
constexpr double kStep = 1.0 / 60.0;
constexpr int kSettleFrames = 3;  // frames a built scene runs before it is looked at

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The framework as a run starts it, around one engine; undone when it goes.
class StartedFramework {
 public:
  // The order matters: leftovers of an earlier run are cleared first, the content and framework
  // startup are registered next, and only then do the two phases run. Since BuildAndLook makes one
  // of these per scene, each scene starts from reset framework state.
  StartedFramework() {
    gs::Startup::Reset();
    quorvel::ResetFrameworkState();
    RegisterContent();
    quorvel::RegisterFrameworkStartup();
    gs::Startup::Run(gs::StartupPhase::BeforeAnything);
    gs::Startup::Run(gs::StartupPhase::AfterCodeLoaded);
  }
  // Clears the same two sets of state as the constructor, in the opposite order.
  ~StartedFramework() {
    quorvel::ResetFrameworkState();
    gs::Startup::Reset();
  }
  // The destructor resets shared state, so a copy going away would reset it under the one still in
  // use.
  StartedFramework(const StartedFramework&) = delete;
  StartedFramework& operator=(const StartedFramework&) = delete;
};

// The stages of every shipped level asset, with the file each comes from.
struct ShippedLevel {
  // The asset name with ".json" added, used only to say where a problem is; the loading itself
  // goes by the bare name.
  std::string file;
  nlohmann::json json;
};
std::vector<ShippedLevel> ShippedLevels() {
  std::vector<ShippedLevel> out;
  for (const std::string& name : LevelAssetNames())
    out.push_back({name + ".json", gs::Resources::LoadJson(name)});
  return out;
}

}  // namespace

// Walks the stages of each level and notes what a scene must hold for them: paint colours in the
// palette, a lens in the lensTray, a spray in the sprayHolder. Fields that are absent or of
// another type are passed over here, so they give no ask and no problem.
std::vector<SceneAsk> SceneAsksOfLevels() {
  std::vector<SceneAsk> asks;
  for (const ShippedLevel& level : ShippedLevels()) {
    const auto stages = level.json.find("stages");
    if (stages == level.json.end() || !stages->is_array()) continue;
    for (std::size_t i = 0; i < stages->size(); ++i) {
      const nlohmann::json& s = (*stages)[i];
      // Start of the field path shown in problems, counted from 0: the third colour of the second
      // stage becomes "stages[1].paintColors[2]".
      const std::string at = "stages[" + std::to_string(i) + "].";
      const std::string type = s.value("stageType", "");
      if ((type == "PaintFace" || type == "PaintBody") && s.contains("paintColors") &&
          s["paintColors"].is_array())
        for (std::size_t c = 0; c < s["paintColors"].size(); ++c)
          if (s["paintColors"][c].is_string())
            asks.push_back({level.file, at + "paintColors[" + std::to_string(c) + "]", "palette",
                            s["paintColors"][c].get<std::string>()});
      if (type == "PutLens" && s.contains("lens") && s["lens"].is_string())
        asks.push_back({level.file, at + "lens", "lensTray", s["lens"].get<std::string>()});
      if (type == "DyeHair" && s.contains("sprayColor") && s["sprayColor"].is_string())
        asks.push_back(
            {level.file, at + "sprayColor", "sprayHolder", s["sprayColor"].get<std::string>()});
    }
  }
  return asks;
}

// Compares one built scene with the asks of all levels, not just those of one level, so a name
// missing from three level scenes is reported three times, once for each scene.
std::vector<ContentProblem> CheckSceneHolds(const SceneInventory& scene,
                                            const std::vector<SceneAsk>& asks) {
  std::vector<ContentProblem> problems;
  const std::string where = "scene " + Quoted(scene.scene);
  // A scene with a fault has an empty inventory, so going on would report every tag and ask as
  // missing on top of the real cause.
  if (!scene.fault.empty()) {
    problems.push_back({quorvel::CatalogueFile(), "", Quoted(scene.scene),
                        "names a scene that cannot be built: " + scene.fault});
    return problems;
  }
  // Scenes such as the splash hold no brushes or trays; for them, being built without a fault is
  // enough.
  if (!scene.isLevelScene) return problems;
  for (const char* tag : kBrushTags)
    if (!scene.tags.count(tag))
      problems.push_back({where, "tag", Quoted(tag), "is on no object (a stage's brush)"});
  // Keys are the holder names SceneAsksOfLevels writes into its asks. An ask with a holder not
  // listed here is reported as missing, so a new kind of holder needs an entry here as well as a
  // set filled in BuildAndLook.
  const std::map<std::string, const std::set<std::string>*> holders = {
      {"palette", &scene.palette},
      {"lensTray", &scene.lensTray},
      {"sprayHolder", &scene.sprayHolder}};
  for (const SceneAsk& ask : asks) {
    auto holder = holders.find(ask.holder);
    if (holder == holders.end() || !holder->second->count(ask.name))
      problems.push_back({ask.file, ask.field, Quoted(ask.name),
                          "is not in " + ask.holder + " of " + where + " under that exact name"});
  }
  return problems;
}

// Turns each reading below kReachNeeded into a problem. The percentage is cut, not rounded, so a
// ratio of 0.985 is shown as 98%.
std::vector<ContentProblem> CheckReach(const std::vector<TargetReach>& readings) {
  std::vector<ContentProblem> problems;
  for (const TargetReach& r : readings)
    if (!(r.ratio >= kReachNeeded))
      problems.push_back({r.file, r.field, Quoted(r.target),
                          "cannot be painted full: its meter reads " +
                              std::to_string(static_cast<int>(r.ratio * 100.0f)) +
                              "% with the whole area painted (needs 99%)"});
  return problems;
}

// The first scene leads the list even if the catalogue leaves it out, followed by the loading
// screen and the listed scenes in catalogue order. A name met again is dropped, so no scene is
// built twice.
std::vector<std::string> CatalogueSceneNames() {
  std::vector<std::string> names = {FirstSceneName()};
  // Takes any JSON value: an entry without a SceneName arrives as null and is skipped.
  auto add = [&](const nlohmann::json& v) {
    if (v.is_string() && std::find(names.begin(), names.end(), v.get<std::string>()) == names.end())
      names.push_back(v.get<std::string>());
  };
  const nlohmann::json catalogue = gs::Resources::LoadJson("SceneData");
  if (auto ls = catalogue.find("LoadingScreen"); ls != catalogue.end() && ls->is_object())
    add(ls->value("SceneName", nlohmann::json()));
  if (auto scenes = catalogue.find("Scenes"); scenes != catalogue.end() && scenes->is_array())
    for (const auto& s : *scenes)
      if (s.is_object()) add(s.value("SceneName", nlohmann::json()));
  return names;
}

// Builds the scene in an engine of its own, runs a few frames and collects tags and the names of
// things in the holders. A failure is returned in the fault text rather than thrown, so the audit
// can go on to the next scene.
SceneInventory BuildAndLook(const std::string& name) {
  SceneInventory inventory;
  inventory.scene = name;
  const auto& levels = LevelSceneNames();
  inventory.isLevelScene = std::find(levels.begin(), levels.end(), name) != levels.end();
  // Declared before the engine so that it is destroyed after it: the framework state must outlast
  // the engine's objects.
  StartedFramework framework;
  gs::Engine engine({1, 540, 960});
  try {
    if (!engine.scenes().LoadScene(name)) inventory.fault = "no builder is registered under it";
    for (int i = 0; i < kSettleFrames && !engine.failed() && inventory.fault.empty(); ++i)
      engine.Frame(gs::InputState{}, i == 0 ? 0.0 : kStep);
  } catch (const std::exception& e) {
    inventory.fault = e.what();
  }
  // The engine can also fail without throwing. An earlier fault text is kept, as it came first.
  if (inventory.fault.empty() && engine.failed()) inventory.fault = engine.fault();
  if (!inventory.fault.empty()) return inventory;
  // Only direct children count as held: an object nested deeper under the palette is not found,
  // and names must match exactly.
  for (gs::Object* o : engine.Objects()) {
    if (!o->tag().empty()) inventory.tags.insert(o->tag());
    gs::Object* parent = o->transform().parent();
    if (!parent) continue;
    if (parent->name() == "palette") inventory.palette.insert(o->name());
    if (parent->name() == "lensTray") inventory.lensTray.insert(o->name());
    if (parent->name() == "sprayHolder") inventory.sprayHolder.insert(o->name());
  }
  return inventory;
}

// Plays the painting stages of each level in order without a player: for each one it sets the
// surface to the look before the stage, paints every mapped texel with the look after it, and
// reads the meter. A reading below full means that even perfect painting could not finish the
// stage.
std::vector<TargetReach> PaintEveryTargetWhole() {
  std::vector<TargetReach> readings;
  // One top colour serves both the bare body and the body looks, so the top itself makes no
  // difference between before and after.
  const glm::vec4 top = LookOf(LevelSceneNames().front()).top;
  // An empty scene for the surfaces and targets to live in (their hooks run there).
  constexpr const char* kBench = "contentAuditBench";
  // The registration outlives this call, so a second call must not register the name again.
  if (!gs::SceneManager::IsRegistered(kBench)) gs::SceneManager::Register(kBench, [] {});
  for (const ShippedLevel& level : ShippedLevels()) {
    // A new engine per level, so surfaces, targets and registered assets of one level do not reach
    // the next.
    gs::Engine engine({1, 540, 960});
    engine.scenes().LoadScene(kBench);
    glam::AssetRegistry& assets = glam::AssetRegistry::Of(engine);
    // The streamer's face and body as a level scene paints them.
    auto surface = [&](const char* name, gs::MeshPtr mesh, gs::TexturePtr texture) {
      gs::Object& o = engine.CreateObject(name);
      auto& renderer = o.AddComponent<gs::SkinnedMeshRenderer>();
      renderer.mesh = std::move(mesh);
      renderer.SetMaterial(gs::MakeMaterial(name, glm::vec4(1.0f), std::move(texture)));
      auto& paint = o.AddComponent<gs::PaintableTexture>();
      paint.Prepare();
      return &paint;
    };
    gs::PaintableTexture* face =
        surface("face", character::FaceMesh(), character::FaceBaseTexture());
    gs::PaintableTexture* body =
        surface("body", character::BodyMesh(), character::BodyBaseTexture(top));
    std::vector<gs::Object*> templates;
    MakePaintTargets(engine, assets, *face, *body, templates);

    // The running looks of the two surfaces, bare at the start of each level; each stage's look
    // becomes the "before" of the next stage on that surface.
    gs::TexturePtr faceLook = character::FaceBaseTexture();
    gs::TexturePtr bodyLook = character::BodyBaseTexture(top);
    std::set<std::string> measured;  // a line met again in a level keeps its first mask
    const nlohmann::json& stages = level.json.at("stages");
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const nlohmann::json& s = stages[i];
      const std::string type = s.value("stageType", "");
      const bool isBody = type == "PaintBody";
      if (type != "PaintFace" && !isBody) continue;
      const std::string line = s.value("paintLine", "");
      const std::string lookName = s.value(isBody ? "bodyPaintTexture" : "facePaintTexture", "");
      // A reference, so that assigning to it below moves the face's or the body's running look
      // forward.
      gs::TexturePtr& before = isBody ? bodyLook : faceLook;
      gs::TexturePtr after = character::LookTexture(lookName, top);
      gs::Object* target = assets.FindTemplate(line);
      TargetReach reading{level.file, "stages[" + std::to_string(i) + "].paintLine", line, 0};
      // A repeated line is not measured again, but its look still counts as painted for the stages
      // after it.
      if (!measured.insert(line).second) {
        if (after) before = after;
        continue;
      }
      // Without a look or a target nothing could ever be painted: the reading stays 0.
      if (after && target && PreparePaintTarget(*target, *before, *after)) {
        gs::PaintableTexture& paint = isBody ? *body : *face;
        // Start from the earlier stages' look. The surface may not hold it yet, for instance after
        // a repeated line, whose look was never painted on.
        paint.texture()->pixels() = before->pixels();
        paint.texture()->MarkAllDirty();
        paint.Sync();
        gs::Object& placed = engine.Instantiate(*target);
        // Paint all of it: every texel the surface maps takes the stage's look.
        paint.texelMap()->ForEachPoint([&](int x, int y, const glm::vec3&, gs::PackedNormal) {
          paint.texture()->Set(x, y, after->Get(x, y));
        });
        paint.texture()->MarkAllDirty();
        auto* counter = placed.GetComponent<gs::ChangeCounter>();
        auto* meter = placed.GetComponent<glam::PercentageCalculator>();
        if (counter && meter) {
          // The texels were written straight into the texture, so the counter is told to count
          // again before the meter is read.
          counter->Recount();
          reading.ratio = meter->Ratio();
        }
        // Removed at once, so that the next stage's target is measured without this one in the
        // scene.
        engine.DestroyImmediate(placed);
      }
      readings.push_back(reading);
      if (after) before = after;
    }
  }
  return readings;
}

// Runs the checks from cheap to costly: the content files, then each catalogue scene built and
// compared with the asks, then the paint targets. An empty result means that none of them found a
// problem.
std::vector<ContentProblem> AuditContent() {
  std::vector<ContentProblem> problems = CheckAllContent();
  // Scenes and paint targets are built from the content just checked: with problems there, the
  // builds would only fail on them again.
  if (!problems.empty()) return problems;
  const std::vector<SceneAsk> asks = SceneAsksOfLevels();
  for (const std::string& name : CatalogueSceneNames()) {
    auto found = CheckSceneHolds(BuildAndLook(name), asks);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  auto reach = CheckReach(PaintEveryTargetWhole());
  problems.insert(problems.end(), reach.begin(), reach.end());
  return problems;
}

}  // namespace content
