// Level changes: the engine CPU time of every frame of a headless autoplay, split into the frames
// of a level change (a scene loading or being activated) and the frames of play, so a hitch between
// levels shows as the longest level-change frame. Also the play frames' total, median and p99,
// how much of them is step 8 (painting; its two marks add two clock reads to every frame), and
// the bot's own time between frames.
//
//   taskset -c 3 ./build/bench_level_change --benchmark_counters_tabular=true
//
// Measured on the development machine, one core, 300 s of autoplay:
//   builder doing its work in a few big steps:  change_max_ms 112 (262 change frames)
//   builder spread over small steps:            change_max_ms 42-44 (394-397 change frames)
// What is left above 33 ms is the face's texel map, built once per run for the first level (the
// paint service builds a map in one call); the longest frame of a later level change was 21 ms.
// The CPU of a whole level change, by scene (one core, 300 s): with every texture drawn again at
// each change, 55-91 ms on average (Level1 91); with the walls and hair kept, the walls' noise
// worked out a row at a time and the hair's visible texels made with the shared art, a scene's
// first build 40-64 ms and its later ones 29-49 ms (median 26-28 ms); change_max_ms 21.
// On a busier machine, one core, before and after the top and the hair mixed their colours into
// tables made once a run, the texel maps rounded without the library, the hair's view used the
// colliders' triangle trees and the face chart inverted each column and row once: Tutorial1
// (the first build of a run) 492-540 to 409-416 ms, build_mean_ms 46.5-49 to 33.5, build_p50_ms
// 35-39 to 16, change_total_ms 1256-1324 to 903-910, change_max_ms 34-36 to 30-31 (a later
// level's first stage mask; the first build's longest step went from 33 ms to 22 ms).
// Before and after a stage took the look its mask was made with (the first stage's held, a later
// one's kept packed), only the scenes' own hairs were kept and the lenses' eyes and the table tops
// went along with the bare face's bands (one core of a loaded machine, runs interleaved, median
// of 3): build_p50_ms 18.5 to 13.6, change_total_ms 1009 to 976, the run's CPU 2287 to 2159 ms;
// a later build of Level2 21.5 to 15.3 ms; the first build's asset and table steps (23-39 ms)
// under 18 ms, its longest steps now the texel maps'.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "content/content.h"
#include "framework/startup.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/paint/paint_service.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "tests/common/headless_game.h"

namespace {

struct SlowFrame {
  double ms;
  long long frame;
  bool change;
};

struct FrameTimes {
  std::vector<SlowFrame> slowest;  // the longest frames, longest first
  std::vector<double> change;      // ms, frames while a scene loads or on which one activates
  std::vector<double> play;        // ms, every other frame
  double botMs = 0;                // the bot's own work, outside the frames
  double playPaintMs = 0;          // step 8 (painting) of the play frames
  int levels = 0;
  // The CPU of each level change (its loading frames and the frame it activates on), by the
  // scene it brought in.
  std::map<std::string, std::vector<double>> buildByScene;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// CPU time of this thread: a frame's own work, not the time another process had the core.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

FrameTimes PlayHeadless(double seconds) {
  FrameTimes out;
  std::string dir;  // this process's own data folder, so that two runs side by side do not meet
  {
    gs::testing::HeadlessGame game("glamstream-bench-level-change-" + std::to_string(getpid()));
    dir = game.dataFolder;
    gs::Engine& engine = game.engine;
    content::AutoplayBot& bot = game.bot;
    // Marks around step 8: the last work of step 7 and the first of step 9 (steps of one kind
    // run in the order they were added, and every step of 8 lies between the two).
    // The camera rig and the paint service are made first, so that their steps come before the
    // marks of their kinds.
    engine.Service<gs::CameraRigService>();
    engine.Service<gs::PaintService>();
    double paintStart = 0, paintMs = 0;
    engine.AddFrameStep(gs::FrameStep::Camera, [&] { paintStart = ThreadCpuMs(); });
    engine.AddFrameStep(gs::FrameStep::Render, [&] { paintMs = ThreadCpuMs() - paintStart; });
    const double step = 1.0 / 60.0;
    double changeMs = 0;
    while (true) {
      double now = static_cast<double>(engine.frameCount()) * step;
      if (now > seconds + 1e-9) break;
      engine.AdvanceClock(engine.frameCount() == 0 ? 0.0 : now - engine.time());
      gs::InputState input;
      double botStart = ThreadCpuMs();
      bool more = bot.Apply(input, now);
      out.botMs += ThreadCpuMs() - botStart;
      bool loading = engine.scenes().IsLoading();
      int active = engine.scenes().GetActiveScene().handle;
      double start = ThreadCpuMs();
      engine.RunFrame(input);
      double ms = ThreadCpuMs() - start;
      bool activated = engine.scenes().GetActiveScene().handle != active;
      if (loading || activated) changeMs += ms;
      if (activated) {
        ++out.levels;
        out.buildByScene[engine.scenes().GetActiveScene().name].push_back(changeMs);
        changeMs = 0;
      }
      if (!loading && !activated) out.playPaintMs += paintMs;
      (loading || activated ? out.change : out.play).push_back(ms);
      out.slowest.push_back({ms, engine.frameCount() - 1, loading || activated});
      std::sort(out.slowest.begin(), out.slowest.end(),
                [](const SlowFrame& a, const SlowFrame& b) { return a.ms > b.ms; });
      if (out.slowest.size() > 5) out.slowest.pop_back();
      if (!more) break;
    }
  }
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  std::filesystem::remove_all(dir);
  return out;
}

void BM_LevelChangeFrames(benchmark::State& state) {
  FrameTimes times;
  for (auto _ : state) times = PlayHeadless(static_cast<double>(state.range(0)));
  auto max = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
  };
  // Where to look in a trace of the same run (--seed 7 --autoplay).
  std::string slowest;
  for (const SlowFrame& f : times.slowest)
    slowest += "frame " + std::to_string(f.frame) + (f.change ? " (change) " : " (play) ") +
               std::to_string(f.ms).substr(0, 5) + " ms; ";
  state.SetLabel(slowest);
  state.counters["scenes"] = times.levels;
  state.counters["change_frames"] = static_cast<double>(times.change.size());
  state.counters["change_max_ms"] = max(times.change);
  state.counters["change_p90_ms"] = Percentile(times.change, 0.9);
  auto sum = [](const std::vector<double>& v) {
    double total = 0;
    for (double ms : v) total += ms;
    return total;
  };
  state.counters["change_total_ms"] = sum(times.change);
  state.counters["play_total_ms"] = sum(times.play);
  state.counters["play_paint_ms"] = times.playPaintMs;
  state.counters["bot_total_ms"] = times.botMs;
  state.counters["play_median_ms"] = Percentile(times.play, 0.5);
  state.counters["play_max_ms"] = max(times.play);
  state.counters["play_p99_ms"] = Percentile(times.play, 0.99);
  // What a level change costs in all, per scene (the first build of a run included).
  std::vector<double> all;
  for (const auto& [name, builds] : times.buildByScene) {
    all.insert(all.end(), builds.begin(), builds.end());
    const double later = builds.size() > 1
                             ? std::accumulate(builds.begin() + 1, builds.end(), 0.0) /
                                   static_cast<double>(builds.size() - 1)
                             : 0.0;
    std::printf("  %-12s %3zu builds  first %6.1f ms  later ones %6.1f ms on average\n",
                name.c_str(), builds.size(), builds.front(), later);
  }
  if (!all.empty()) {
    state.counters["build_mean_ms"] =
        std::accumulate(all.begin(), all.end(), 0.0) / static_cast<double>(all.size());
    // The median: the first build of a run also makes what every level shares.
    state.counters["build_p50_ms"] = Percentile(all, 0.5);
  }
}
BENCHMARK(BM_LevelChangeFrames)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
