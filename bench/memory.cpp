// Memory of a headless autoplay: resident and heap memory after start-up, after each level scene
// is built and at the peak of the run, with the biggest live items by kind (texel maps, paint
// textures, other textures, masks, counters, meshes), counted by walking the live scene.
//
//   taskset -c 3 ./build/bench_memory [--seconds 1500] [--quiet]
//
// --quiet prints only the start-up, the peak and the largest level. Heap is what malloc has
// handed out (in use, mapped chunks included); resident is the process's resident set.
//
// Measured on the development machine, one core, 1500 s (113 scenes): peak heap 105 MiB (texel
// maps 30, stage looks 14, paint textures 9, counter 4; the rest is the caches of base textures,
// walls and hair, triangle trees and meshes), peak resident 126 MiB. Before texel maps kept
// quantised positions and counters took bit masks, the same run peaked at 159 MiB resident.
// With texel maps in tiles (21 MiB), the counter's snapshot inside its mask, one body under a
// top kept and large buffers really mapped on their own: peak heap 89 MiB, peak resident 94 MiB;
// the first level 72 MiB resident (was 94), the caches alone between levels 77 MiB.
// With the bare face, body and hair drawn straight into 8-bit textures and up to 8 MiB of spare
// pixel arrays kept for the next level's textures: peak heap 93 MiB, peak resident 94 MiB, and
// the whole run (/usr/bin/time -v) 219K minor page faults and 0.8 s of system time, down from
// 734K and 1.9 s.
// With texel maps packed as differences per tile (11 MiB for body, head and hair, was 21),
// triangle trees reading their mesh's corners in place, the body chart of a top let go with its
// level and only 1024-square pixel arrays kept (up to 12 MiB): the first level 59 MiB resident
// (was 72), peak heap 80 MiB, peak resident 83 MiB; the whole run 175K minor page faults.
// With each wall drawn as 8-bit and its props over float tiles made only where they reach, the
// walls but the latest and the bare body kept as packed rows, and a level build letting go of the
// spare pixel arrays while a texel map is being made: the first level 55.9 MiB resident (59.8
// before), peak heap 75.5 MiB (82.8), peak resident 76.3 MiB (85.9); the whole game run
// (/usr/bin/time -v) 83.0 MB peak resident (92.9) and 149K minor page faults (159K).
// With the first stage's look kept packed until its stage starts, the top's dot shares in a byte,
// a lens's eye drawn only once a played level puts it on, the character's meshes fitted, the chart
// grids without the rows no texel reads and a tutorial's hair not kept past its scene: the first
// level 50.9 MiB resident (58.4 before; heap 45.1, was 59.5), the 1500 s run's peak heap 64.8 MiB
// (72.6), peak resident 70.7 MiB (71.9); the whole game run 77.5 MB peak resident (78.4) and
// 83.0K minor page faults (85.8K).
// With texel maps packed as residuals against a guess from the texels left, above and above-left
// (3.7 MiB, was 11.4), the bare face kept as packed rows, blend shapes holding only the vertices
// they move and smaller triangle trees: the first level 39.0 MiB resident (50.9 before; heap
// 32.8, was 45.1), the 1500 s run's peak heap 57.2 MiB (65.5), peak resident 63.4 MiB (71.4);
// the whole game run 69.6 MB peak resident (78.2) and 93.5K minor page faults (89.1K).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/content.h"
#include "framework/startup.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/render/pixel_buffers.h"
#include "platform/render/renderers.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "tests/common/headless_game.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double HeapMiB() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / kMiB;
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Bytes of the live items, by kind; each item counted once however many hold it.
struct Breakdown {
  std::map<std::string, double> bytes;
  std::map<std::string, int> items;
  std::vector<std::pair<double, std::string>> biggest;  // bytes, "kind: name"

  double Total() const {
    double t = 0;
    for (const auto& [kind, b] : bytes) t += b;
    return t;
  }
};

std::size_t TextureBytes(const gs::Texture& t) {
  return t.pixels().capacity() * sizeof(gs::Rgba8);
}

std::size_t MeshBytes(const gs::Mesh& m) {
  std::size_t b = m.positions.capacity() * sizeof(glm::vec3) +
                  m.normals.capacity() * sizeof(glm::vec3) + m.uvs.capacity() * sizeof(glm::vec2) +
                  m.colors.capacity() * sizeof(glm::vec4) +
                  m.indices.capacity() * sizeof(std::uint32_t);
  for (const auto& shape : m.blendShapes)
    b += (shape.deltaPositions.capacity() + shape.deltaNormals.capacity()) * sizeof(glm::vec3) +
         shape.runs.capacity() * sizeof(gs::BlendShape::Run);
  return b;
}

Breakdown Measure(const gs::Engine& engine) {
  Breakdown out;
  std::set<const void*> seen;
  auto add = [&](const void* item, const std::string& kind, const std::string& name,
                 std::size_t bytes) {
    if (!item || !seen.insert(item).second) return;
    out.bytes[kind] += static_cast<double>(bytes);
    ++out.items[kind];
    out.biggest.emplace_back(static_cast<double>(bytes), kind + ": " + name);
  };
  auto texture = [&](const gs::TexturePtr& t, const std::string& kind) {
    if (t) add(t.get(), kind, t->name(), TextureBytes(*t));
  };
  for (auto* paint : engine.FindObjectsOfType<gs::PaintableTexture>(true)) {
    texture(paint->texture(), "paint textures");
    if (const gs::TexelMap* map = paint->texelMap())
      add(map, "texel maps",
          paint->gameObject().name() + " (" + std::to_string(map->size()) + " texels, " +
              std::to_string(map->tiles().size()) + " tiles)",
          map->memoryBytes());
  }
  for (auto* counter : engine.FindObjectsOfType<gs::ChangeCounter>(true)) {
    texture(counter->mask, "masks");
    if (counter->maskBits)
      add(counter->maskBits.get(), "masks", counter->gameObject().name(),
          counter->maskBits->memoryBytes());
    add(counter, "counters", counter->gameObject().name(), counter->memoryBytes());
  }
  for (auto* ge : engine.FindObjectsOfType<glam::GameEngine>(true)) {
    // The stage being played holds its own look (the levels may hold only stand-ins).
    texture(ge->CurrentStage().facePaintTexture, "stage textures");
    texture(ge->CurrentStage().bodyPaintTexture, "stage textures");
    texture(ge->CurrentStage().hairPaintTexture, "stage textures");
    for (const auto& level : ge->levelDetails) {
      texture(level.hairDefaultTexture, "stage textures");
      for (const auto& stage : level.stages) {
        texture(stage.facePaintTexture, "stage textures");
        texture(stage.bodyPaintTexture, "stage textures");
        texture(stage.hairPaintTexture, "stage textures");
      }
    }
  }
  for (auto* renderer : engine.FindObjectsOfType<gs::MeshRenderer>(true)) {
    if (renderer->mesh)
      add(renderer->mesh.get(), "meshes", renderer->mesh->name, MeshBytes(*renderer->mesh));
    for (const auto& material : renderer->materials)
      if (material) texture(material->mainTexture, "other textures");
  }
  std::sort(out.biggest.begin(), out.biggest.end(), std::greater<>());
  return out;
}

void Print(const char* what, const gs::Engine& engine, bool items) {
  Breakdown b = Measure(engine);
  std::printf(
      "%-26s resident %6.1f MiB  heap %6.1f MiB  (scene items %.1f MiB, kept pixel "
      "arrays %.1f MiB)\n",
      what, ResidentMiB(), HeapMiB(), b.Total() / kMiB,
      static_cast<double>(gs::PixelBuffers::KeptBytes()) / kMiB);
  if (!items) return;
  for (const auto& [kind, bytes] : b.bytes)
    std::printf("    %-16s %7.2f MiB in %d\n", kind.c_str(), bytes / kMiB, b.items[kind]);
  for (std::size_t i = 0; i < std::min<std::size_t>(6, b.biggest.size()); ++i)
    std::printf("      %7.2f MiB  %s\n", b.biggest[i].first / kMiB, b.biggest[i].second.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 1500;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::stod(argv[++i]);
    if (std::strcmp(argv[i], "--quiet") == 0) quiet = true;
  }
  std::string dir;
  {
    gs::testing::HeadlessGame game("glamstream-bench-memory-" + std::to_string(getpid()));
    dir = game.dataFolder;
    gs::Engine& engine = game.engine;
    content::AutoplayBot& bot = game.bot;
    const double step = 1.0 / 60.0;
    double peakHeap = 0, peakAt = 0, largestLevel = 0;
    int levels = 0;
    std::string peakReport;
    while (true) {
      double now = static_cast<double>(engine.frameCount()) * step;
      if (now > seconds + 1e-9) break;
      engine.AdvanceClock(engine.frameCount() == 0 ? 0.0 : now - engine.time());
      gs::InputState input;
      bool more = bot.Apply(input, now);
      int active = engine.scenes().GetActiveScene().handle;
      engine.RunFrame(input);
      if (engine.frameCount() == 1) Print("after start-up", engine, true);
      if (engine.scenes().GetActiveScene().handle != active && engine.frameCount() > 1) {
        ++levels;
        largestLevel = std::max(largestLevel, HeapMiB());
        if (!quiet) {
          std::string what = "scene " + std::to_string(levels) + " built (" +
                             std::to_string(static_cast<int>(now)) + " s)";
          Print(what.c_str(), engine, levels <= 2);
        }
      }
      double heap = HeapMiB();
      if (heap > peakHeap + 0.5) {
        peakHeap = heap;
        peakAt = now;
        Breakdown b = Measure(engine);
        char line[160];
        std::snprintf(line, sizeof line, "heap peak %.1f MiB at %.0f s (scene items %.1f MiB)\n",
                      heap, now, b.Total() / kMiB);
        peakReport = line;
        for (const auto& [kind, bytes] : b.bytes) {
          std::snprintf(line, sizeof line, "    %-16s %7.2f MiB in %d\n", kind.c_str(),
                        bytes / kMiB, b.items[kind]);
          peakReport += line;
        }
      }
      if (!more) break;
    }
    std::printf("%d scenes in %.0f s; heap at the largest scene change %.1f MiB\n", levels,
                static_cast<double>(engine.frameCount()) * step, largestLevel);
    std::printf("%s", peakReport.c_str());
    std::printf("peak resident %.1f MiB (peak heap at %.0f s)\n", PeakResidentMiB(), peakAt);
  }
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  std::filesystem::remove_all(dir);
  return 0;
}
