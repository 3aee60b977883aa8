#pragma once

#include "kite/core/Ref.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace kite {

// The debug console of the director. It keeps the log messages to forward to a connected client
// while forwarding is on (off at start). Nothing opens a connection yet, so the messages are only
// kept.
class Console : public Ref {
public:
    Console() = default;
    ~Console() override = default;

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Keeps a copy of text when forwarding is on. Any thread.
    void log(const char* text);

    void setForwardDebugMessages(bool forward) { _forwardDebugMessages = forward; }
    bool isForwardingDebugMessages() const { return _forwardDebugMessages; }

    // A copy of the messages kept so far. Any thread.
    std::vector<std::string> getDebugMessages() const;

private:
    // Switched from the console's side while any thread logs.
    std::atomic<bool> _forwardDebugMessages { false };
    mutable std::mutex _debugMessagesMutex;
    std::vector<std::string> _debugMessages;
};

} // namespace kite
