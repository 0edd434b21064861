// Frame-time statistics of a run.
#include "platform/loop/frame_stats.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"

namespace gs {

// Collects per-frame timings in seconds and turns each series into one log line in milliseconds. A
// zero step, as on a loop's first frame, is left out, so the interval series can be shorter than
// the other two.
void FrameStats::Add(double cpuSeconds, double presentSeconds, double intervalSeconds) {
  cpu.push_back(cpuSeconds);
  present.push_back(presentSeconds);
  if (intervalSeconds > 0) interval.push_back(intervalSeconds);
}

std::string FrameStats::Line(const char* what, std::vector<double> v) {
  if (v.empty()) return std::string(what) + ": no frames";
  std::sort(v.begin(), v.end());
  // Cuts the rank down without interpolating: for 10 samples, p99 is index 0.99 * 9 = 8.91, so 8,
  // the second largest.
  auto at = [&](double q) {
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))] * 1000.0;
  };
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s: median %.2f ms, p99 %.2f ms, max %.2f ms (%zu frames)", what,
                at(0.5), at(0.99), v.back() * 1000.0, v.size());
  return buf;
}

void FrameStats::Print() const {
  Log::Info(Line("engine frame (CPU)", cpu));
  Log::Info(Line("present (draw and swap)", present));
  Log::Info(Line("frame interval", interval));
}

}  // namespace gs
