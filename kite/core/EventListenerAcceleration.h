#pragma once

#include <functional>

#include "kite/core/EventListener.h"

namespace kite {

class Acceleration;

// Receives accelerometer samples.
class EventListenerAcceleration : public EventListener {
public:
    static constexpr const char LISTENER_ID[] = "__kt_acceleration";

    using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

    // An autoreleased listener calling callback with each sample, or null.
    static EventListenerAcceleration* create(const AccelerationCallback& callback);

    EventListenerAcceleration();
    ~EventListenerAcceleration() override;

    bool init(const AccelerationCallback& callback);
    // True when onAccelerationEvent is set.
    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

    AccelerationCallback onAccelerationEvent;
};

}  // namespace kite
