#pragma once

#include <cstdarg>
#include <functional>

namespace kite {

// Longest message text; longer output is cut. A newline is appended to every message.
constexpr int kMaxLogLength = 16 * 1024 - 4;

// printf-style logging to standard output (flushed), also offered to the log sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);

// Receives every message (with its newline) after it is printed. The director installs the sink of
// its console when it starts and removes it when it goes. The sink runs only on the thread that
// installed it: messages from any other thread are printed and go no further, so a loading thread
// never reaches the director. Install and remove on that one thread.
using LogSink = std::function<void(const char* message)>;
void setLogSink(LogSink sink);

}  // namespace kite
