/*
 * Implements the easing curves as plain functions of t, plus evaluate, which dispatches on an
 * exported curve number. The in-out forms split t at 0.5 and rescale each half. All bounce curves
 * go through bounceTime, and customBezier goes through bezierAt. Elastic curves take their period
 * from the caller and fall back through usablePeriod when it is 0. No function keeps state.
 */
#include "kite/scene/TweenFunction.h"

#include <cmath>

namespace kite {
namespace EasingCurves {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 2.0f * kPi;

constexpr float kDefaultElasticPeriod = 0.3f;
constexpr float kDefaultElasticInOutPeriod = 0.45f;

// How far the back curves overshoot, and that amount plus one; the in-out form scales the
// amount by 1.525.
constexpr float kBackAmount = 1.70158f;
constexpr float kBackAmountPlusOne = 2.70158f;
constexpr float kBackInOutAmount = 2.5949094f;
constexpr float kBackInOutAmountPlusOne = 3.5949094f;

// A period of 0 divides by zero in the elastic sine, so it takes a usable default.
float usablePeriod(float period, float fallback)
{
    return period == 0.0f ? fallback : period;
}

}  // namespace

float evaluate(int32_t type, const float* params, float t)
{
    switch (type) {
    case CUSTOM_BEZIER:
        return customBezier(params, t);
    case LINEAR:
        return t;
    case SINE_IN:
        return sineIn(t);
    case SINE_OUT:
        return sineOut(t);
    case SINE_IN_OUT:
        return sineInOut(t);
    case QUAD_IN:
        return quadIn(t);
    case QUAD_OUT:
        return quadOut(t);
    case QUAD_IN_OUT:
        return quadInOut(t);
    case CUBIC_IN:
        return cubicIn(t);
    case CUBIC_OUT:
        return cubicOut(t);
    case CUBIC_IN_OUT:
        return cubicInOut(t);
    case QUART_IN:
        return quartIn(t);
    case QUART_OUT:
        return quartOut(t);
    case QUART_IN_OUT:
        return quartInOut(t);
    case QUINT_IN:
        return quintIn(t);
    case QUINT_OUT:
        return quintOut(t);
    case QUINT_IN_OUT:
        return quintInOut(t);
    case EXPO_IN:
        return expoIn(t);
    case EXPO_OUT:
        return expoOut(t);
    case EXPO_IN_OUT:
        return expoInOut(t);
    case CIRC_IN:
        return circIn(t);
    case CIRC_OUT:
        return circOut(t);
    case CIRC_IN_OUT:
        return circInOut(t);
    case ELASTIC_IN:
        // With params, params[0] is taken as it is; a stored 0 still reaches usablePeriod and
        // becomes the default.
        return elasticIn(t, params ? params[0] : kDefaultElasticPeriod);
    case ELASTIC_OUT:
        return elasticOut(t, params ? params[0] : kDefaultElasticPeriod);
    case ELASTIC_IN_OUT:
        return elasticInOut(t, params ? params[0] : kDefaultElasticPeriod);
    case BACK_IN:
        return backIn(t);
    case BACK_OUT:
        return backOut(t);
    case BACK_IN_OUT:
        return backInOut(t);
    case BOUNCE_IN:
        return bounceIn(t);
    case BOUNCE_OUT:
        return bounceOut(t);
    case BOUNCE_IN_OUT:
        return bounceInOut(t);
    default:
        // Any number outside the enum falls back to SINE_IN_OUT rather than failing.
        return sineInOut(t);
    }
}

float customBezier(const float* params, float t)
{
    // Without parameters the custom curve is linear. With them, only odd indices up to 7 are read,
    // so params must hold at least eight floats.
    if (!params)
        return t;
    return bezierAt(params[1], params[3], params[5], params[7], t);
}

float sineIn(float t)
{
    return 1.0f - std::cos(t * kHalfPi);
}

float sineOut(float t)
{
    return std::sin(t * kHalfPi);
}

float sineInOut(float t)
{
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float quadIn(float t)
{
    return t * t;
}

float quadOut(float t)
{
    // At t = 0.5: -0.5 * (0.5 - 2) = 0.75.
    return -t * (t - 2.0f);
}

float quadInOut(float t)
{
    // At t = 0.75, u becomes 1.5 and then 0.5, giving -0.5 * (0.5 * -1.5 - 1) = 0.875.
    float u = t * 2.0f;
    if (u < 1.0f)
        return 0.5f * u * u;
    u -= 1.0f;
    return -0.5f * (u * (u - 2.0f) - 1.0f);
}

float cubicIn(float t)
{
    return t * t * t;
}

float cubicOut(float t)
{
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float cubicInOut(float t)
{
    float u = t * 2.0f;
    if (u < 1.0f)
        return 0.5f * u * u * u;
    // Shifting by 2 mirrors the first half. At t = 0.75, u = -0.5 and the result is 0.5 * (-0.125
    // + 2) = 0.9375.
    u -= 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float quartIn(float t)
{
    return t * t * t * t;
}

float quartOut(float t)
{
    const float u = t - 1.0f;
    return -(u * u * u * u - 1.0f);
}

float quartInOut(float t)
{
    float u = t * 2.0f;
    if (u < 1.0f)
        return 0.5f * u * u * u * u;
    u -= 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}

float quintIn(float t)
{
    return t * t * t * t * t;
}

float quintOut(float t)
{
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float quintInOut(float t)
{
    float u = t * 2.0f;
    if (u < 1.0f)
        return 0.5f * u * u * u * u * u;
    u -= 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}

float expoIn(float t)
{
    // Without this case, t = 0 would give 2^-10 - 0.001, slightly below zero.
    if (t == 0.0f)
        return 0.0f;
    return std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
}

float expoOut(float t)
{
    // 1 - 2^-10 would give about 0.999, so t = 1 is pinned.
    if (t == 1.0f)
        return 1.0f;
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

float expoInOut(float t)
{
    // No end cases here: t = 0 gives 0.5 * 2^-10, and t = 1 gives 1 - 0.5 * 2^-10.
    const float u = t * 2.0f - 1.0f;
    if (t * 2.0f < 1.0f)
        return 0.5f * std::pow(2.0f, 10.0f * u);
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * u));
}

float circIn(float t)
{
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}

float circOut(float t)
{
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}

float circInOut(float t)
{
    float u = t * 2.0f;
    if (u < 1.0f)
        return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    u -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float elasticIn(float t, float period)
{
    // The ends are returned exactly rather than through the wave.
    if (t == 0.0f || t == 1.0f)
        return t;
    const float p = usablePeriod(period, kDefaultElasticPeriod);
    // The quarter-period shift makes the sine equal -1 at u = 0, so the formula itself meets 1 at
    // t = 1.
    const float s = p / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p);
}

float elasticOut(float t, float period)
{
    if (t == 0.0f || t == 1.0f)
        return t;
    const float p = usablePeriod(period, kDefaultElasticPeriod);
    const float s = p / 4.0f;
    // At t = 0.5 with p = 0.3: s = 0.075 and 2^-5 = 0.03125. The sine of 0.425 * 2pi / 0.3 is 0.5,
    // giving 1.015625.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float elasticInOut(float t, float period)
{
    // The period is fixed up before the end test. The fallback here is 0.45, not the 0.3 of the
    // other two elastic curves.
    const float p = usablePeriod(period, kDefaultElasticInOutPeriod);
    if (t == 0.0f || t == 1.0f)
        return t;
    const float s = p / 4.0f;
    const float u = t * 2.0f - 1.0f;
    const float wave = std::sin((u - s) * kTwoPi / p);
    // u below 0 is the first half: the elastic-in shape, squeezed into t < 0.5 and halved.
    if (u < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

float backIn(float t)
{
    // Dips below zero before rising. At t = 0.5 the value is 0.25 * (1.35079 - 1.70158), about
    // -0.088; at t = 1 it is exactly 1.
    return t * t * (kBackAmountPlusOne * t - kBackAmount);
}

float backOut(float t)
{
    const float u = t - 1.0f;
    return u * u * (kBackAmountPlusOne * u + kBackAmount) + 1.0f;
}

float backInOut(float t)
{
    float u = t * 2.0f;
    if (u < 1.0f)
        return 0.5f * u * u * (kBackInOutAmountPlusOne * u - kBackInOutAmount);
    u -= 2.0f;
    return 0.5f * u * u * (kBackInOutAmountPlusOne * u + kBackInOutAmount) + 1.0f;
}

float bounceTime(float t)
{
    // The arc boundaries are 1, 2 and 2.5 over 2.75, compared in double precision.
    const double time = t;
    if (time < 1.0 / 2.75)
        return 7.5625f * t * t;
    if (time < 2.0 / 2.75) {
        const float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (time < 2.5 / 2.75) {
        const float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

float bounceIn(float t)
{
    // Time and value are both flipped, so the bounces come at the start.
    return 1.0f - bounceTime(1.0f - t);
}

float bounceOut(float t)
{
    return bounceTime(t);
}

float bounceInOut(float t)
{
    // Each half is a bounce compressed into half the time and half the range. The halves meet at
    // 0.5 when t = 0.5.
    if (t < 0.5f)
        return 0.5f * (1.0f - bounceTime(1.0f - t * 2.0f));
    return 0.5f * bounceTime(t * 2.0f - 1.0f) + 0.5f;
}

float bezierAt(float a, float b, float c, float d, float t)
{
    // At t = 0 only a remains and at t = 1 only d, so a and d are the curve's end values.
    const float s = 1.0f - t;
    return std::pow(s, 3.0f) * a + 3.0f * t * std::pow(s, 2.0f) * b + 3.0f * std::pow(t, 2.0f) * s * c
        + std::pow(t, 3.0f) * d;
}

}  // namespace EasingCurves
}  // namespace kite
