#pragma once

#include <sys/resource.h>

// GCC names ThreadSanitizer with a macro, clang as a feature.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KITE_TEST_UNDER_TSAN
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KITE_TEST_UNDER_TSAN
#endif

namespace kite::test {

// Resident bytes that one byte the program touches costs. ThreadSanitizer keeps four bytes of shadow
// beside every byte (and a little more for each heap block); the other builds' shadow is small.
#ifdef KITE_TEST_UNDER_TSAN
inline constexpr long kResidentBytesPerTouchedByte = 5;
#else
inline constexpr long kResidentBytesPerTouchedByte = 1;
#endif

// The most memory the process has held resident so far, in kilobytes. Its growth over a call bounds
// what the call allocated and touched; every test runs in a process of its own.
inline long peakResidentKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace kite::test
