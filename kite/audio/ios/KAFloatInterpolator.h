#pragma once

#include <cstdint>

namespace kite::audio::ios {

// Curves of a timed change, from the start value at t = 0 to the end value at t = 1.
enum KAInterpolationType : int32_t {
    kInterpolationLinear = 0,
    kInterpolationSCurve = 1,  // eases in and out
    kInterpolationExponential = 2,  // rising: slow, then fast; falling: fast, then slow
};

// A value between two ends along a curve.
class KAFloatInterpolator {
public:
    KAFloatInterpolator(int32_t type, float startValue, float endValue);

    // The value at t (0 to 1; 1 and beyond give the end value); 0 for an unknown curve.
    float interpolate(float t);

    float start() const { return _start; }
    void setStart(float start) { _start = start; }
    float end() const { return _end; }
    void setEnd(float end) { _end = end; }
    int32_t interpolationType() const { return _interpolationType; }
    void setInterpolationType(int32_t type) { _interpolationType = type; }
    // The value the last interpolate returned.
    float lastValue() const { return _lastValue; }

private:
    float _start;
    float _end;
    float _lastValue = 0.0f;
    int32_t _interpolationType;
};

}  // namespace kite::audio::ios
