#include "MemoryPages.h"

#include <cstdint>
#include <new>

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

// The transparent huge page size on x86-64 and on arm64 with 4 KiB pages.
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

} // namespace

void allowHugePages(void *start, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // A range holding no whole huge page costs no request (see advise).
    advise(innerUnits(start, bytes, kHugePage), MADV_HUGEPAGE);
#endif
}

void populatePages(void *start, std::size_t bytes)
{
    // Small ranges would cost more in the requests than in faults.
    constexpr std::size_t kSmallest = 64 * 1024;
    if (bytes < kSmallest)
        return;
    allowHugePages(start, bytes);
#ifdef MADV_POPULATE_WRITE
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    advise(innerUnits(start, bytes, page), MADV_POPULATE_WRITE);
#endif
}

// The JSON parser allocates its scratch space with new[] (nothrow): an index of
// every token, sized at four bytes per byte of text, of which it fills about a
// quarter while it scans. Filled page by page, a 50 MB answer's index costs
// ten thousand faults, more than the scan itself; in huge pages it costs a few
// dozen. Large arrays allocated this way are therefore allowed huge pages (not
// mapped ahead: most of the index is never touched). Everything else about the
// allocation is the standard one, so the standard delete[] frees it.
void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    void *start = nullptr;
    try {
        start = ::operator new[](bytes);
    } catch (...) {
        return nullptr;
    }
    allowHugePages(start, bytes);
    return start;
}

#else

// Without memory advice the pages fault in one by one, as with any allocation.
void populatePages(void *, std::size_t) {}
void allowHugePages(void *, std::size_t) {}

#endif

void returnLargeBuffersAtOnce()
{
#ifdef M_MMAP_THRESHOLD
    // Setting the limit keeps it where it is (glibc's default size).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
#ifdef M_TRIM_THRESHOLD
    // Keep up to 4 MB free at the top of each heap: work that frees and takes
    // again buffers of a few hundred KB (each PDF page's stream and its
    // compressed copy) would otherwise hand those pages back and fault them
    // in again every time, which costs more than the writing itself here.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}
