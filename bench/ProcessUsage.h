#pragma once

#include <sys/resource.h>

// What this process has used so far, as the system counts it.
namespace ProcessUsage {

// Processor seconds of all threads (user + system): unlike wall time, not
// inflated by other programs competing for the cores.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The highest resident memory so far, in KiB.
inline long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace ProcessUsage
