#pragma once

#include "kite/core/EventAcceleration.h"

namespace host {
struct AccelerationSample;
}

// Interface orientations, as the device's status bar reports them.
enum class KTInterfaceOrientation : int {
    PORTRAIT = 1,
    PORTRAIT_UPSIDE_DOWN = 2,
    LANDSCAPE_RIGHT = 3,
    LANDSCAPE_LEFT = 4,
};

// Turns the motion sensor's samples into acceleration events of the director's event dispatcher,
// with x and y re-expressed in the interface's orientation. The host has no status bar to ask, so the
// orientation is a setting; the game's interface is landscape with the home side on the right.
// Main thread only.
class KTAccelerometerDispatcher {
public:
    // The instance, made on first use.
    static KTAccelerometerDispatcher* sharedAccelerometerDispather();

    // Starts or stops the host sensor's samples reaching this dispatcher.
    void setAccelerometerEnabled(bool enabled);
    // Seconds between samples.
    void setAccelerometerInterval(float interval);

    // Orientation numbers outside 1..4 are kept; their samples pass unturned, with a message.
    void setInterfaceOrientation(int orientation) { _orientation = orientation; }
    int interfaceOrientation() const { return _orientation; }

    // One sample: remapped and dispatched. A copy of it goes with the event.
    void accelerometer(const host::AccelerationSample& sample);

    // sample's x and y as seen in the orientation; z and the time stamp as read.
    static kite::Acceleration remap(const host::AccelerationSample& sample, int orientation);

private:
    KTAccelerometerDispatcher() = default;

    kite::Acceleration _acceleration;
    int _orientation = static_cast<int>(KTInterfaceOrientation::LANDSCAPE_RIGHT);
};
