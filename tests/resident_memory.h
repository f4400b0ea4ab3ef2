// The process's resident memory as /proc reports it, for the long runs' figures (soak, random
// operation sequences); 0 where it cannot be read.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace korvel::testing {

inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace korvel::testing
