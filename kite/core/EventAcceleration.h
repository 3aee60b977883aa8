#pragma once

#include "kite/core/Event.h"
#include "kite/core/Ref.h"

namespace kite {

// One accelerometer sample: acceleration along the three device axes and the platform's time stamp.
class Acceleration : public Ref {
public:
    Acceleration() = default;
    // Copies the sample only: the copy is a new object with its own identity and reference count.
    Acceleration(const Acceleration& other)
        : Ref()
        , x(other.x)
        , y(other.y)
        , z(other.z)
        , timestamp(other.timestamp)
    {
    }
    Acceleration& operator=(const Acceleration& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        timestamp = other.timestamp;
        return *this;
    }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Carries a copy of one accelerometer sample.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION)
        , _acceleration(acceleration)
    {
    }

    // The sample inside this event.
    Acceleration* getAcceleration() { return &_acceleration; }

private:
    Acceleration _acceleration;
};

}  // namespace kite
