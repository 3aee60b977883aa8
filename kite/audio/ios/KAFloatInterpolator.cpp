/*
 * Computes a value between a start and an end at progress t along a linear, S-shaped or
 * exponential curve, and remembers the last result.
 */
#include "kite/audio/ios/KAFloatInterpolator.h"

#include <cmath>

namespace kite::audio::ios {

KAFloatInterpolator::KAFloatInterpolator(int32_t type, float startValue, float endValue)
    : _start(startValue), _end(endValue), _interpolationType(type)
{
}

float KAFloatInterpolator::interpolate(float t)
{
    const float range = _end - _start;
    float value = 0.0f;
    if (t >= 1.0f) {
        value = _end;
    } else if (_interpolationType == kInterpolationLinear) {
        value = _start + range * t;
    } else if (_interpolationType == kInterpolationSCurve) {
        // Smoothstep: t = 0.5 gives 0.25 × (3 − 1) = 0.5, the midpoint, and t = 0.25 gives 0.15625
        // of the range.
        value = _start + t * t * (3.0f - 2.0f * t) * range;
    } else if (_interpolationType == kInterpolationExponential) {
        // The curve's small offset keeps t = 0 exactly at the start.
        const float progress = _end > _start ? (t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f)
                                             : 1.0f - std::pow(2.0f, -10.0f * t);
        // Rising from 0 to 1 at t = 0.5: 2^−5 − 0.001 = 0.03025, so most of the change comes late.
        value = _start + range * progress;
    }
    _lastValue = value;
    return value;
}

}  // namespace kite::audio::ios
