/*
 * Counts the bytes the heap holds by standing in for the C allocation functions. The replacements
 * pass requests on to glibc and keep two atomics shared by all threads: the bytes held and their
 * highest value. A caller reads live(), calls mark(), runs the work and subtracts the first
 * reading from peak(). In a sanitizer build the replacements are left out and counting() returns
 * false.
 */
#include "heap_peak.h"

#include <atomic>
#include <cerrno>

#include <malloc.h>

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void added(void *block)
{
    if (!block)
        return;
    // Uses the block's usable size, not the requested one, so that removed() can subtract the same
    // figure from the pointer alone.
    const long long live = liveBytes += (long long)malloc_usable_size(block);
    long long peak = peakBytes;
    // A failed exchange reloads peak, so the loop ends once this value is stored or another
    // thread's is at least as high.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void removed(void *block)
{
    if (block)
        liveBytes -= (long long)malloc_usable_size(block);
}

} // namespace

namespace heap_peak {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
bool counting()
{
    return false;
}
#else
bool counting()
{
    return true;
}
#endif

long long live()
{
    return liveBytes;
}

void mark()
{
    peakBytes = liveBytes.load();
}

long long peak()
{
    return peakBytes;
}

} // namespace heap_peak

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// glibc's own allocator under its exported names; the program's definitions below take the place of the
// usual ones for every library it loads.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
void *__libc_memalign(size_t alignment, size_t size);
void *__libc_valloc(size_t size);
void *__libc_pvalloc(size_t size);

void *malloc(size_t size)
{
    void *block = __libc_malloc(size);
    added(block);
    return block;
}

void *calloc(size_t count, size_t size)
{
    void *block = __libc_calloc(count, size);
    added(block);
    return block;
}

void *realloc(void *block, size_t size)
{
    const long long before = block ? (long long)malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    // A null result for a nonzero size means failure: the old block is still held, so the counts
    // stay.
    if (moved || size == 0) {
        liveBytes -= before;
        added(moved);
    }
    return moved;
}

void free(void *block)
{
    // Must come before the release, since the size is read from the block itself.
    removed(block);
    __libc_free(block);
}

void *memalign(size_t alignment, size_t size)
{
    void *block = __libc_memalign(alignment, size);
    added(block);
    return block;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    // The memalign above already counts the block.
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void *valloc(size_t size)
{
    void *block = __libc_valloc(size);
    added(block);
    return block;
}

void *pvalloc(size_t size)
{
    void *block = __libc_pvalloc(size);
    added(block);
    return block;
}
}

#endif
