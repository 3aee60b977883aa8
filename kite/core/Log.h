#pragma once

#include <cstdarg>

namespace kite {

// Longest message text; longer output is cut. A newline is appended to every message.
constexpr int kMaxLogLength = 16 * 1024 - 4;

// printf-style logging to standard output (flushed), also offered to the debug console.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);

}  // namespace kite
