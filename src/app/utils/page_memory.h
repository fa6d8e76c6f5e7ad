// The allocator policy of a process that only prints (the print tool's commands, the PDF page program): call
// once at the start of main, before any thread. The application does without it (src/main/main.cpp).
#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A label page is large (about a megabyte at 12 px/mm, 12 MB for a 4 x 6 in PDF page at 5 times) and
// short-lived, and a print job makes one after another on several threads. By default glibc hands such
// blocks back to the system as each page is freed and takes them again for the next, so every page faults
// its memory in afresh (and every thread of the process pays for the unmapping); a job of a thousand rows
// spent a fifth of its time there. Blocks up to glibc's largest threshold stay in the heap instead, to be
// reused, and the heap keeps what the pages in flight of a PDF job take between two pages.
inline void keepPageBuffersInTheHeap()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}
