// The allocator policy of a process that prints: call once at the start of main, before any thread.
#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A label page is large (about a megabyte at 12 px/mm) and short-lived, and a print job makes one after
// another on several threads. By default glibc hands such blocks back to the system as each page is freed
// and takes them again for the next, so every page faults its memory in afresh; a job of a thousand rows
// spent a fifth of its time there. Blocks below a few megabytes stay in the heap instead, to be reused.
inline void keepPageBuffersInTheHeap()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}
