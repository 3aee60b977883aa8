/*
 * Keeps the sensor's switch, interval and handler in one function-local static, so each static
 * method of Accelerometer reads and writes the same state. pushSample is the only way a sample
 * reaches the handler, and it delivers nothing while the switch is off or no handler is set.
 */
#include "host/Accelerometer.h"

namespace host {

namespace {

struct SensorState {
    bool enabled = false;
    double interval = 0.0;
    Accelerometer::SampleHandler handler;
};

// Built on the first call, so the state exists before any other static initialiser can reach it.
SensorState& sensor()
{
    static SensorState state;
    return state;
}

}  // namespace

void Accelerometer::setEnabled(bool enabled)
{
    sensor().enabled = enabled;
}

bool Accelerometer::isEnabled()
{
    return sensor().enabled;
}

void Accelerometer::setInterval(double seconds)
{
    sensor().interval = seconds;
}

double Accelerometer::getInterval()
{
    return sensor().interval;
}

void Accelerometer::setSampleHandler(const SampleHandler& handler)
{
    sensor().handler = handler;
}

bool Accelerometer::pushSample(const AccelerationSample& sample)
{
    SensorState& state = sensor();
    if (!state.enabled || !state.handler)
        return false;
    // A copy, so a handler that replaces itself finishes the call it is in.
    SampleHandler handler = state.handler;
    handler(sample);
    return true;
}

}  // namespace host
