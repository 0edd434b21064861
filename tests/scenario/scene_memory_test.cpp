// The level scenes' large buffers are mapped straight from the system, so freeing one gives its
// pages back at once instead of leaving them resident inside the heap.
#include "content/scenes/scene_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GS_TEST_SANITIZED 1
#endif

namespace {

#if defined(__GLIBC__) && !defined(GS_TEST_SANITIZED)
// Where a buffer's address goes, so the compiler keeps the allocation.
unsigned char* volatile keptBuffer = nullptr;
#endif

TEST(SceneMemoryTest, EveryTextureSizedBufferIsMappedOnItsOwnAndGivenBackWhenFreed) {
#if !defined(__GLIBC__) || defined(GS_TEST_SANITIZED)
  GTEST_SKIP() << "only glibc's own allocator has a mapping threshold";
#else
  content::KeepLargeBuffersOffTheHeap();
  const auto mapped = [] { return mallinfo2().hblkhd; };
  const std::size_t before = mapped();
  // A body texture's pixels: glibc's own threshold grows past that size once the first such
  // buffer is freed, and puts the next ones on the heap.
  constexpr std::size_t kSize = 4 * 1024 * 1024;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto buffer = std::make_unique<unsigned char[]>(kSize);
    keptBuffer = buffer.get();
    EXPECT_GE(mapped(), before + kSize);
    buffer.reset();
    EXPECT_LT(mapped(), before + kSize);
  }
#endif
}

}  // namespace
