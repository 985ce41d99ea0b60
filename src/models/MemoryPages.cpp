#include "MemoryPages.h"

#include <cstdint>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Range
{
    std::uintptr_t first;
    std::uintptr_t last;
};

// The whole units of `unit` bytes inside the range: the neighbours' memory is not ours to advise.
Range innerUnits(void *start, std::size_t bytes, std::uintptr_t unit)
{
    const auto begin = std::uintptr_t(start);
    return {(begin + unit - 1) & ~(unit - 1), (begin + bytes) & ~(unit - 1)};
}

void advise(Range range, int advice)
{
    if (range.last > range.first)
        madvise(reinterpret_cast<void *>(range.first), range.last - range.first, advice);
}

} // namespace

void populatePages(void *start, std::size_t bytes)
{
    // Small ranges would cost more in the requests than in faults.
    constexpr std::size_t kSmallest = 64 * 1024;
    if (bytes < kSmallest)
        return;
#ifdef MADV_HUGEPAGE
    // The transparent huge page size on x86-64 and on arm64 with 4 KiB pages.
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    advise(innerUnits(start, bytes, kHugePage), MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    advise(innerUnits(start, bytes, page), MADV_POPULATE_WRITE);
#endif
}

#else

// Without memory advice the pages fault in one by one, as with any allocation.
void populatePages(void *, std::size_t) {}

#endif

void returnLargeBuffersAtOnce()
{
#ifdef M_MMAP_THRESHOLD
    // Setting the limit keeps it where it is (glibc's default size).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
