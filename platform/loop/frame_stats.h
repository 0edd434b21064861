// Frame-time samples of a run (engine frame on the CPU, presenting: drawing and swapping, the
// step between frames), printed as median, 99th percentile and maximum when the run ends.
#pragma once

#include <string>
#include <vector>

namespace gs {

struct FrameStats {
  std::vector<double> cpu, present, interval;

  void Add(double cpuSeconds, double presentSeconds, double intervalSeconds);
  // "WHAT: median 1.23 ms, p99 4.56 ms, max 7.89 ms (N frames)", or "WHAT: no frames".
  static std::string Line(const char* what, std::vector<double> samples);
  void Print() const;
};

}  // namespace gs
