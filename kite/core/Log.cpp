#include "kite/core/Log.h"

#include "kite/scene/Console.h"
#include "kite/scene/Director.h"

#include <cstdio>
#include <cstring>

namespace kite {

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
    std::fputs(buffer, stdout);
    std::fflush(stdout);

    // No console while the director is being built or torn down: the message then only goes out above.
    if (Console* console = Director::getConsoleForLog())
        console->log(buffer);
}

} // namespace kite
