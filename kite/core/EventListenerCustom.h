#pragma once

#include <functional>
#include <string>

#include "kite/core/EventListener.h"

namespace kite {

class EventCustom;

// Receives the custom events of one name; the name is the listener id.
class EventListenerCustom : public EventListener {
public:
    using CustomCallback = std::function<void(EventCustom*)>;

    // An autoreleased listener calling callback with each event named eventName, or null.
    static EventListenerCustom* create(const std::string& eventName, const CustomCallback& callback);

    EventListenerCustom();
    ~EventListenerCustom() override;

    bool init(const std::string& eventName, const CustomCallback& callback);
    // True when onCustomEvent is set.
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

    CustomCallback onCustomEvent;
};

}  // namespace kite
