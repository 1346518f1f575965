#pragma once
// Peak memory of one run of a benchmark case, read from the kernel's accounting.

#include <fstream>
#include <functional>
#include <string>

namespace pixolo::bench {

inline long resident_kib(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// The peak resident growth of one run, in MiB: the kernel's high-water mark is reset first.
inline double peak_growth_mib(const std::function<void()>& run)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = resident_kib("VmRSS:");
    run();
    return double(resident_kib("VmHWM:") - before) / 1024.0;
}

}  // namespace pixolo::bench
