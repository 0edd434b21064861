// Counts the heap allocations of a program, put down to the step of the engine's frame that
// made them. A program that wants the counts links tests/common/allocation_counter.cpp, which
// replaces the global operator new; counting is off until StartCounting and costs one check per
// allocation otherwise. Counting is single-threaded, like the frame.
//
//   gs::testing::AllocationCounter::StartCounting();
//   engine.Frame(input, dt);
//   auto counts = gs::testing::AllocationCounter::StopCounting();  // counts.total, counts.Of(..)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/engine.h"

namespace gs::testing {

struct AllocationCounts {
  static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Cleanup) + 1;
  std::array<std::uint64_t, kPhases> byPhase{};
  std::uint64_t total = 0;
  std::uint64_t bytes = 0;
  std::uint64_t Of(FramePhase phase) const { return byPhase[static_cast<std::size_t>(phase)]; }
};

// Where an allocation was made: return addresses of the innermost frames, innermost first.
struct AllocationSite {
  static constexpr int kDepth = 12;
  std::array<void*, kDepth> frames{};
  int depth = 0;
  FramePhase phase = FramePhase::Outside;
};

class AllocationCounter {
 public:
  static void StartCounting();
  static AllocationCounts StopCounting();
  static bool Counting();
  // While set (and counting), each counted allocation also hands its call stack to SINK. The
  // sink runs with counting paused, so what it allocates itself is neither counted nor traced.
  using SiteSink = void (*)(const AllocationSite& site);
  static void SetSiteSink(SiteSink sink);
};

}  // namespace gs::testing
