#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace host {

// The process's default notification centre: named notices posted to every observer of that name,
// synchronously, on the posting thread. Observers are identified by an owner pointer, so one call
// removes all of an owner's registrations. Callable from any thread.
class NotificationCenter {
public:
    using Observer = std::function<void()>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* owner, const std::string& name, Observer observer);
    void removeObserver(const void* owner);
    // Calls every observer of name, in the order they were added. An observer may add or remove
    // observers; the ones registered when the post started are still called.
    void post(const std::string& name);

private:
    struct Registration {
        const void* owner;
        std::string name;
        Observer observer;
    };

    std::mutex _mutex;
    std::vector<Registration> _registrations;
};

}  // namespace host
