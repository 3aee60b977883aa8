#include "kite/core/Log.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "host/PrintableText.h"

namespace kite {

namespace {

LogSink& logSink()
{
    static LogSink sink;
    return sink;
}

// The thread that installed the sink; the sink itself is only read on that thread.
std::atomic<std::thread::id>& sinkThread()
{
    static std::atomic<std::thread::id> thread {};
    return thread;
}

}  // namespace

void setLogSink(LogSink sink)
{
    sinkThread().store(std::thread::id());
    logSink() = std::move(sink);
    if (logSink())
        sinkThread().store(std::this_thread::get_id());
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

void logv(const char* format, va_list args)
{
    char buffer[kMaxLogLength + 4];
    int length = std::vsnprintf(buffer, kMaxLogLength + 1, format, args);
    if (length < 0)
        length = 0;
    if (length > kMaxLogLength)
        length = kMaxLogLength;
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    // Messages quote names and texts from files; a control character among them must not reach the
    // terminal, where an escape sequence could clear it or retitle it.
    const std::string message = host::terminalSafe(std::string_view(buffer, length + 1));
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);

    if (sinkThread().load() == std::this_thread::get_id())
        logSink()(message.c_str());
}

} // namespace kite
