/*
 * Keeps one process-wide list of registrations behind a mutex. post copies the matching observers
 * under the lock and calls them after releasing it, in the order they were registered.
 */
#include "host/NotificationCenter.h"

#include <algorithm>

namespace host {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Observer observer)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Nothing is merged: the same owner and name added twice gives two calls per post.
    _registrations.push_back({ owner, name, std::move(observer) });
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Drops every registration of owner, whatever its name.
    _registrations.erase(std::remove_if(_registrations.begin(), _registrations.end(),
                             [owner](const Registration& r) { return r.owner == owner; }),
        _registrations.end());
}

void NotificationCenter::post(const std::string& name)
{
    // The observers run outside the lock, so they may post or change registrations themselves.
    std::vector<Observer> observers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const Registration& registration : _registrations) {
            if (registration.name == name)
                observers.push_back(registration.observer);
        }
    }
    for (const Observer& observer : observers)
        observer();
}

}  // namespace host
