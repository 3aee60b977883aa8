#pragma once

#include <cstdint>

namespace kite {

// Stateless easing curves: each maps a time t (normally 0 to 1) to an eased value. The ease actions
// call one curve directly; the armature tween goes through `evaluate` with the curve type and the
// parameters stored in its key frames. All arithmetic is single precision.
namespace EasingCurves {

// The numbering used by the editors' exported files for their tween types.
enum CurveType : int32_t {
    CUSTOM_BEZIER = -1,
    LINEAR = 0,
    SINE_IN = 1,
    SINE_OUT = 2,
    SINE_IN_OUT = 3,
    QUAD_IN = 4,
    QUAD_OUT = 5,
    QUAD_IN_OUT = 6,
    CUBIC_IN = 7,
    CUBIC_OUT = 8,
    CUBIC_IN_OUT = 9,
    QUART_IN = 10,
    QUART_OUT = 11,
    QUART_IN_OUT = 12,
    QUINT_IN = 13,
    QUINT_OUT = 14,
    QUINT_IN_OUT = 15,
    EXPO_IN = 16,
    EXPO_OUT = 17,
    EXPO_IN_OUT = 18,
    CIRC_IN = 19,
    CIRC_OUT = 20,
    CIRC_IN_OUT = 21,
    ELASTIC_IN = 22,
    ELASTIC_OUT = 23,
    ELASTIC_IN_OUT = 24,
    BACK_IN = 25,
    BACK_OUT = 26,
    BACK_IN_OUT = 27,
    BOUNCE_IN = 28,
    BOUNCE_OUT = 29,
    BOUNCE_IN_OUT = 30,
};

// The curve of `type` at t. `params` is owned by the caller and may be null; CUSTOM_BEZIER reads
// params[1], [3], [5] and [7], the elastic types read params[0] as the period (0.3 when null).
// A type outside -1..30 gives SINE_IN_OUT.
float evaluate(int32_t type, const float* params, float t);

// Linear when params is null, else a cubic Bezier over params[1], [3], [5], [7].
float customBezier(const float* params, float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

// expoIn is 0.999 at t = 1 and expoInOut is not exactly 0 and 1 at the ends; stored animations
// were authored against these values, so they stay.
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);

float circIn(float t);
float circOut(float t);
float circInOut(float t);

// The period comes from the caller. A period of 0 would divide by zero; elasticIn and elasticOut
// then use 0.3, elasticInOut uses 0.45.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// The four-arc bounce the three bounce curves share.
float bounceTime(float t);

// (1-t)^3 a + 3t(1-t)^2 b + 3t^2(1-t) c + t^3 d.
float bezierAt(float a, float b, float c, float d, float t);

}  // namespace EasingCurves
}  // namespace kite
