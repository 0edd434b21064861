// How the heap treats a level's large buffers: pixel arrays, texel maps and counters of several
// megabytes each come and go with every level, so they are taken straight from the system and
// given back when freed, and the resident set follows what the live level holds rather than the
// largest heap the run ever had. Fresh pages have a price (the system zeroes and faults them in),
// so the pixel arrays of the textures a level lets go are kept and handed to the next level's
// textures of the same size (see platform/render/pixel_buffers.h), up to a limit.
#pragma once

namespace content {

// Sets that up once per process (a no-op where the C library has no such setting).
void KeepLargeBuffersOffTheHeap();

}  // namespace content
