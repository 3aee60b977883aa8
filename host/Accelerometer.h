#pragma once

#include <functional>

namespace host {

// One reading of the device's motion sensor: acceleration along its axes in g, and when it was taken
// in seconds.
struct AccelerationSample {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// The motion sensor of a machine that has none: samples come only from pushSample (tests, tools). Like
// the device's sensor, it delivers nothing while switched off. Main thread only.
class Accelerometer {
public:
    using SampleHandler = std::function<void(const AccelerationSample&)>;

    static void setEnabled(bool enabled);
    static bool isEnabled();
    // Seconds between readings; kept for whoever feeds samples.
    static void setInterval(double seconds);
    static double getInterval();

    // Receives each delivered sample; an empty handler drops them.
    static void setSampleHandler(const SampleHandler& handler);

    // Hands sample to the handler when the sensor is on; false when it was dropped.
    static bool pushSample(const AccelerationSample& sample);
};

}  // namespace host
