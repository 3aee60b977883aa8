#include "kite/scene/Console.h"

namespace kite {

void Console::log(const char* text)
{
    if (!_forwardDebugMessages)
        return;
    std::lock_guard<std::mutex> lock(_debugMessagesMutex);
    _debugMessages.emplace_back(text);
}

std::vector<std::string> Console::getDebugMessages() const
{
    std::lock_guard<std::mutex> lock(_debugMessagesMutex);
    return _debugMessages;
}

} // namespace kite
