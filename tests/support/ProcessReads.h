#pragma once

#include <fstream>
#include <string>

namespace kite::test {

// What the process has read so far: read system calls and the bytes they returned. Both are -1
// where the system does not count them.
struct ProcessReads {
    long calls = -1;
    long bytes = -1;
};

// Reading the count takes a read call or two of its own.
inline ProcessReads processReads()
{
    ProcessReads reads;
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscr:")
            reads.calls = value;
        else if (key == "rchar:")
            reads.bytes = value;
    }
    return reads;
}

}  // namespace kite::test
