// Heap allocations per frame while the autoplay bot plays the shipped levels: every frame of a
// painting stage (the brush follows the finger, the painter stamps, the counter and the meter
// run, the stage bar fills) is counted with a replaced operator new and put down to the step of
// the frame that allocated (the bot's own work counts as "outside"). Prints, for the painting
// frames: the total, the median and the largest count per frame, and the count of each step;
// the same for the steady frames (a painting stage after its first half second, but not the frame
// on which it ends); and with --sites, the call stacks of the allocations of painting frames after
// their first half second, most frequent first (--other-sites: of the frames outside painting
// stages while no scene loads).
//
//   taskset -c 3 ./build/bench_allocations [SECONDS=120] [--sites | --other-sites]
#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/content.h"
#include "framework/startup.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "tests/common/allocation_counter.h"
#include "tests/common/headless_game.h"
#include "tests/common/painting_stage.h"

namespace {

using gs::testing::AllocationCounter;
using gs::testing::AllocationCounts;
using gs::testing::AllocationSite;

constexpr double kSettleSeconds = 0.5;  // the start of a stroke may set things up once

using gs::testing::PaintingNow;

struct Tally {
  std::vector<std::uint64_t> perFrame;
  AllocationCounts sum;
  void Add(const AllocationCounts& c) {
    perFrame.push_back(c.total);
    sum.total += c.total;
    sum.bytes += c.bytes;
    for (std::size_t i = 0; i < c.byPhase.size(); ++i) sum.byPhase[i] += c.byPhase[i];
  }
  void Print(const char* what) const {
    std::vector<std::uint64_t> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    std::uint64_t median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::uint64_t max = sorted.empty() ? 0 : sorted.back();
    std::printf(
        "%-16s frames %6zu  allocations %8llu (%llu bytes)  per frame median %llu max %llu\n", what,
        perFrame.size(), static_cast<unsigned long long>(sum.total),
        static_cast<unsigned long long>(sum.bytes), static_cast<unsigned long long>(median),
        static_cast<unsigned long long>(max));
    for (std::size_t i = 0; i < sum.byPhase.size(); ++i)
      if (sum.byPhase[i] > 0)
        std::printf("    %-10s %8llu\n", gs::FramePhaseName(static_cast<gs::FramePhase>(i)),
                    static_cast<unsigned long long>(sum.byPhase[i]));
  }
};

// Call stacks of the steady frames' allocations, as raw return addresses.
std::map<std::vector<void*>, int>* gSites = nullptr;
void RecordSite(const AllocationSite& site) {
  // Frames 0 and 1 are the counter itself and operator new.
  std::vector<void*> key(site.frames.begin() + std::min(site.depth, 2),
                         site.frames.begin() + site.depth);
  ++(*gSites)[key];
}

std::string Symbol(void* address) {
  char** names = ::backtrace_symbols(&address, 1);
  std::string text = names ? names[0] : "?";
  std::free(names);
  // "binary(mangled+0x12) [0x...]": demangle the middle part.
  auto open = text.find('('), plus = text.find('+', open);
  if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && plain) {
      std::string name = plain;
      std::free(plain);
      if (name.size() > 150) name = name.substr(0, 150) + "...";
      return name + text.substr(plus, text.find(')', plus) - plus);
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 120;
  bool sites = false;
  bool otherSites = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--sites")
      sites = true;
    else if (arg == "--other-sites")
      otherSites = true;
    else
      seconds = std::atof(arg.c_str());
  }
  gs::Log::MuteStderr(true);

  Tally painting, steady, other;
  std::map<std::vector<void*>, int> siteCounts;
  gSites = &siteCounts;
  int stages = 0;
  std::string dir;
  {
    gs::testing::HeadlessGame game("glamstream-bench-allocations-" + std::to_string(getpid()));
    dir = game.dataFolder;
    gs::Engine& engine = game.engine;
    content::AutoplayBot& bot = game.bot;
    const double step = 1.0 / 60.0;
    gs::InputState input;
    double paintingSince = -1;
    while (true) {
      double now = static_cast<double>(engine.frameCount()) * step;
      if (now > seconds + 1e-9) break;
      engine.AdvanceClock(engine.frameCount() == 0 ? 0.0 : now - engine.time());
      // The frame is a painting frame when it starts in a painting stage.
      const bool paintingFrame = PaintingNow();
      if (paintingFrame && paintingSince < 0) {
        paintingSince = now;
        ++stages;
      } else if (!paintingFrame) {
        paintingSince = -1;
      }
      const bool settled = paintingFrame && now - paintingSince >= kSettleSeconds;
      const bool quiet = !paintingFrame && !engine.scenes().IsLoading();
      AllocationCounter::SetSiteSink((sites && settled) || (otherSites && quiet) ? RecordSite
                                                                                 : nullptr);
      AllocationCounter::StartCounting();
      bot.Apply(input, now);
      engine.RunFrame(input);
      AllocationCounts counts = AllocationCounter::StopCounting();
      AllocationCounter::SetSiteSink(nullptr);
      // Steady: settled, and the stage did not end on this frame (its end makes events).
      const bool steadyFrame = settled && PaintingNow();
      if (paintingFrame) painting.Add(counts);
      if (steadyFrame) steady.Add(counts);
      if (!paintingFrame) other.Add(counts);
    }
  }
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  std::filesystem::remove_all(dir);

  std::printf("%.0f s of autoplay, %d painting stages\n", seconds, stages);
  painting.Print("painting");
  steady.Print("steady painting");
  other.Print("other frames");
  if (sites || otherSites) {
    std::vector<std::pair<int, std::vector<void*>>> ranked;
    for (const auto& [stack, n] : siteCounts) ranked.emplace_back(n, stack);
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < ranked.size() && i < 60; ++i) {
      std::printf("\n%d allocations from:\n", ranked[i].first);
      for (void* address : ranked[i].second) std::printf("    %s\n", Symbol(address).c_str());
    }
  }
  return 0;
}
