// The benchmarks' view of this process's memory, from /proc/self/status.
#pragma once

#include <fstream>
#include <string>

// "VmRSS:" now, or "VmHWM:" the peak since resetPeak(), in KiB.
inline long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Starts a new peak.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
