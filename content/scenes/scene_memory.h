// How the heap treats a level's large buffers: pixel arrays, texel maps and counters of several
// megabytes each come and go with every level, so they are taken straight from the system and
// given back when freed, and the resident set follows what the live level holds rather than the
// largest heap the run ever had. That has a price: every level's buffers are fresh pages the
// system zeroes (about 2 s of system time over a 1500 s autoplay, against 10 MB less at the
// peak).
#pragma once

namespace content {

// Sets that up once per process (a no-op where the C library has no such setting).
void KeepLargeBuffersOffTheHeap();

}  // namespace content
