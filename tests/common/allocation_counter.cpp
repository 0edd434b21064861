// The replaced global operator new and delete behind AllocationCounter: every form of new
// counts (when counting is on) and then takes its memory from malloc.
#include "tests/common/allocation_counter.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace gs::testing {
namespace {
// Counts the program's heap allocations by replacing the global operator new and delete. The forms
// of new go through Allocate or AllocateAligned, which call Count before taking memory from the C
// allocator. Count adds to gCounts only between StartCounting and StopCounting, and passes the
// call stack to the sink if one is set.
bool gCounting = false;
bool gInSink = false;
AllocationCounts gCounts;
AllocationCounter::SiteSink gSink = nullptr;

void Count(std::size_t size) {
  if (!gCounting || gInSink) return;
  FramePhase phase = Engine::HasCurrent() ? Engine::Current().phase() : FramePhase::Outside;
  ++gCounts.total;
  gCounts.bytes += size;
  ++gCounts.byPhase[static_cast<std::size_t>(phase)];
  if (gSink) {
    // Allocations made by the sink itself come back into Count; this flag makes them return early,
    // uncounted, instead of recursing without end.
    gInSink = true;
    AllocationSite site;
    site.phase = phase;
    site.depth = ::backtrace(site.frames.data(), AllocationSite::kDepth);
    gSink(site);
    gInSink = false;
  }
}

void* Allocate(std::size_t size) {
  Count(size);
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count(size);
  std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become 163 / 64 *
  // 64 = 128, while Count has added 100. Size 0 rounds to 0, hence the fallback to one full unit.
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void AllocationCounter::StartCounting() {
  gCounts = {};
  gCounting = true;
}

AllocationCounts AllocationCounter::StopCounting() {
  gCounting = false;
  return gCounts;
}

bool AllocationCounter::Counting() {
  return gCounting;
}

void AllocationCounter::SetSiteSink(SiteSink sink) {
  gSink = sink;
}

}  // namespace gs::testing

void* operator new(std::size_t size) {
  return gs::testing::Allocate(size);
}
void* operator new[](std::size_t size) {
  return gs::testing::Allocate(size);
}
// Allocate reports failure by throwing, which must not leave a noexcept function, so it becomes
// null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return gs::testing::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return gs::testing::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return gs::testing::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return gs::testing::AllocateAligned(size, align);
}
// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
