// Large buffers off the heap (glibc's mapping threshold, fixed).
#include "content/scenes/scene_memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace content {

void KeepLargeBuffersOffTheHeap() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it after the first large free, which would
  // otherwise put every later texture-sized buffer on the heap, where freed pages stay resident.
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace content
