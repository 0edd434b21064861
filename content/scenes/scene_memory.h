// How the heap treats a level's large buffers: pixel arrays, texel maps and counters of several
// megabytes each come and go with every level, so they are taken straight from the system and
// given back when freed, and the resident set follows what the live level holds rather than the
// largest heap the run ever had. The many small pieces a level scene frees (objects, components,
// meshes, strings) are given back too, once the scene before it has gone and once it is built.
#pragma once

namespace content {

// Sets that up once per process (a no-op where the C library has no such setting).
void KeepLargeBuffersOffTheHeap();
// Hands the pages the heap holds free back to the system (a no-op where the C library cannot).
void GiveBackFreedPages();

}  // namespace content
