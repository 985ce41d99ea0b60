#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// The resident memory now and its peak since the start or the last
// resetPeak(), in KiB (VmRSS and VmHWM of /proc/self/status).
struct Resident
{
    long current = 0;
    long peak = 0;
};

inline Resident residentKiB()
{
    Resident resident;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            resident.current = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            resident.peak = std::atol(line.c_str() + 6);
    }
    return resident;
}

// Lets the peak start again from the current resident memory.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace ProcessUsage
