#pragma once

#include <sys/resource.h>

namespace kite::test {

// The most memory the process has held resident so far, in kilobytes. Its growth over a call bounds
// what the call allocated and touched; every test runs in a process of its own.
inline long peakResidentKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace kite::test
