/*
 * Pins the easing curves at times whose values can be worked out by hand, mostly through evaluate,
 * which picks a curve by type number and reads an optional parameter array. Tables of CurvePoint
 * go through expectCurvePoints with a tolerance. DispatcherMatchesTheSingleCurves ties evaluate
 * exactly to the standalone curve functions, so the hand-worked values hold for both entry points.
 * Other tests cover unknown type numbers, the custom Bézier's parameter layout and the elastic
 * period, including a zero period.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "kite/scene/TweenFunction.h"

namespace kite {
namespace {

using namespace EasingCurves;

// One hand-worked sample: the curve's type number, the input time and the value evaluate should
// return there, compared within 1e-5.
struct CurvePoint {
    int32_t type;
    float t;
    float expected;
};

// Checks each point through the dispatcher; the single functions are tied to it below.
void expectCurvePoints(const std::vector<CurvePoint>& points)
{
    // The parameter array is null for every point, so each curve runs the way evaluate handles a
    // missing array; for elastic that means the default period.
    for (const CurvePoint& point : points) {
        EXPECT_NEAR(evaluate(point.type, nullptr, point.t), point.expected, 1e-5f)
            << "type " << point.type << " at t = " << point.t;
    }
}

// Worked example: QUAD_IN_OUT at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it mirrors that to 1 -
// 0.125 = 0.875. The cubic, quartic and quintic in-out rows scale the same way, e.g. 16 * 0.25^5 =
// 0.015625.
TEST(TweenFunctionTest, PolynomialFamiliesAtKnownTimes)
{
    expectCurvePoints({
        { LINEAR, 0.3f, 0.3f },
        { QUAD_IN, 0.5f, 0.25f },
        { QUAD_OUT, 0.5f, 0.75f },
        { QUAD_IN_OUT, 0.25f, 0.125f },
        { QUAD_IN_OUT, 0.75f, 0.875f },
        { CUBIC_IN, 0.5f, 0.125f },
        { CUBIC_OUT, 0.5f, 0.875f },
        { CUBIC_IN_OUT, 0.25f, 0.0625f },
        { CUBIC_IN_OUT, 0.75f, 0.9375f },
        { QUART_IN, 0.5f, 0.0625f },
        { QUART_OUT, 0.5f, 0.9375f },
        { QUART_IN_OUT, 0.25f, 0.03125f },
        { QUART_IN_OUT, 0.75f, 0.96875f },
        { QUINT_IN, 0.5f, 0.03125f },
        { QUINT_OUT, 0.5f, 0.96875f },
        { QUINT_IN_OUT, 0.25f, 0.015625f },
        { QUINT_IN_OUT, 0.75f, 0.984375f },
    });
}

TEST(TweenFunctionTest, SineAndCircleFamiliesAtKnownTimes)
{
    // sqrt(0.5) is sin(pi/4), the value SINE_OUT reaches at t = 0.5; sqrt(0.75) is sqrt(1 -
    // 0.5^2), the circle curve's height at half time.
    const float halfRootTwo = std::sqrt(0.5f);
    const float rootThreeQuarters = std::sqrt(0.75f);
    expectCurvePoints({
        { SINE_IN, 0.5f, 1.0f - halfRootTwo },
        { SINE_IN, 1.0f, 1.0f },
        { SINE_OUT, 0.5f, halfRootTwo },
        { SINE_IN_OUT, 0.25f, 0.5f * (1.0f - halfRootTwo) },
        { SINE_IN_OUT, 0.5f, 0.5f },
        { CIRC_IN, 0.5f, 1.0f - rootThreeQuarters },
        { CIRC_IN, 1.0f, 1.0f },
        { CIRC_OUT, 0.0f, 0.0f },
        { CIRC_OUT, 0.5f, rootThreeQuarters },
        { CIRC_IN_OUT, 0.25f, 0.5f * (1.0f - rootThreeQuarters) },
        { CIRC_IN_OUT, 0.75f, 0.5f * (1.0f + rootThreeQuarters) },
    });
}

TEST(TweenFunctionTest, ExponentialFamilyKeepsItsOffsetEnds)
{
    expectCurvePoints({
        { EXPO_IN, 0.5f, 0.03125f - 0.001f },
        { EXPO_OUT, 0.0f, 0.0f },
        { EXPO_OUT, 0.5f, 0.96875f },
        { EXPO_IN_OUT, 0.25f, 0.015625f },
        { EXPO_IN_OUT, 0.5f, 0.5f },
    });
    // EXPECT_EQ, not a tolerance: these ends must come out exact.
    EXPECT_EQ(evaluate(EXPO_IN, nullptr, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(evaluate(EXPO_IN, nullptr, 1.0f), 0.999f);
    EXPECT_EQ(evaluate(EXPO_OUT, nullptr, 1.0f), 1.0f);
    // In-out has no special case at the ends.
    EXPECT_EQ(evaluate(EXPO_IN_OUT, nullptr, 0.0f), 0.00048828125f);
    // At t = 1 the upper half gives 1 - 0.5 * 2^-10 = 0.99951171875, the mirror of the 0.5 * 2^-10
    // = 0.00048828125 left at t = 0.
    EXPECT_EQ(evaluate(EXPO_IN_OUT, nullptr, 1.0f), 0.99951171875f);
}

// With no parameters the period is 0.3; ELASTIC_OUT's points mirror ELASTIC_IN's, e.g. 1 -
// (-0.015625) = 1.015625.
TEST(TweenFunctionTest, ElasticFamilyWithDefaultPeriod)
{
    expectCurvePoints({
        { ELASTIC_IN, 0.5f, -0.015625f },
        { ELASTIC_IN, 0.75f, 0.0883883f },
        { ELASTIC_OUT, 0.25f, 0.9116117f },
        { ELASTIC_OUT, 0.5f, 1.015625f },
        { ELASTIC_IN_OUT, 0.25f, -0.0078125f },
        { ELASTIC_IN_OUT, 0.75f, 1.0078125f },
    });
    // However the curve oscillates in between, each elastic type must land on 0 and 1 exactly at
    // the ends.
    for (int32_t type : { ELASTIC_IN, ELASTIC_OUT, ELASTIC_IN_OUT }) {
        EXPECT_EQ(evaluate(type, nullptr, 0.0f), 0.0f) << type;
        EXPECT_EQ(evaluate(type, nullptr, 1.0f), 1.0f) << type;
    }
}

// backIn at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and back out mirrors it to
// 1.0876975.
TEST(TweenFunctionTest, BackFamilyOvershootsAndLandsOnOne)
{
    expectCurvePoints({
        { BACK_IN, 0.5f, -0.0876975f },
        { BACK_IN, 0.75f, 0.1825903f },
        { BACK_OUT, 0.5f, 1.0876975f },
        { BACK_IN_OUT, 0.25f, -0.0996818f },
        { BACK_IN_OUT, 0.75f, 1.0996818f },
    });
    // The ends are checked within a few float ulps rather than exactly, since they come out of the
    // polynomial.
    EXPECT_FLOAT_EQ(evaluate(BACK_IN, nullptr, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(evaluate(BACK_OUT, nullptr, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(evaluate(BACK_IN_OUT, nullptr, 1.0f), 1.0f);

    // Back in goes below 0 until about 1.70158 / 2.70158 = 0.63.
    EXPECT_LT(backIn(0.62f), 0.0f);
    EXPECT_GT(backIn(0.64f), 0.0f);
}

// The bounce-out points fall on different arcs: 0.2 is on the first, 7.5625 * 0.2^2 = 0.3025, and
// 0.5, 0.8 and 0.95 are on the later ones. Bounce in at 0.5 is 1 - 0.765625 = 0.234375, and bounce
// in-out at 0.25 is half of that, 0.1171875.
TEST(TweenFunctionTest, BounceFamilyOnEachArc)
{
    expectCurvePoints({
        { BOUNCE_OUT, 0.2f, 0.3025f },
        { BOUNCE_OUT, 0.5f, 0.765625f },
        { BOUNCE_OUT, 0.8f, 0.94f },
        { BOUNCE_OUT, 0.95f, 0.98453125f },
        { BOUNCE_OUT, 1.0f, 1.0f },
        { BOUNCE_IN, 0.0f, 0.0f },
        { BOUNCE_IN, 0.5f, 0.234375f },
        { BOUNCE_IN_OUT, 0.25f, 0.1171875f },
        { BOUNCE_IN_OUT, 0.75f, 0.8828125f },
    });
}

TEST(TweenFunctionTest, DispatcherMatchesTheSingleCurves)
{
    // Pairs a type number with the standalone function evaluate should dispatch to for it.
    struct Curve {
        int32_t type;
        float (*function)(float);
    };
    const Curve curves[] = {
        { SINE_IN, sineIn },
        { SINE_OUT, sineOut },
        { SINE_IN_OUT, sineInOut },
        { QUAD_IN, quadIn },
        { QUAD_OUT, quadOut },
        { QUAD_IN_OUT, quadInOut },
        { CUBIC_IN, cubicIn },
        { CUBIC_OUT, cubicOut },
        { CUBIC_IN_OUT, cubicInOut },
        { QUART_IN, quartIn },
        { QUART_IN_OUT, quartInOut },
        { QUINT_IN, quintIn },
        { QUINT_OUT, quintOut },
        { QUINT_IN_OUT, quintInOut },
        { EXPO_IN, expoIn },
        { EXPO_OUT, expoOut },
        { EXPO_IN_OUT, expoInOut },
        { CIRC_IN, circIn },
        { CIRC_OUT, circOut },
        { CIRC_IN_OUT, circInOut },
        { BACK_IN, backIn },
        { BACK_OUT, backOut },
        { BACK_IN_OUT, backInOut },
        { BOUNCE_IN, bounceIn },
        { BOUNCE_OUT, bounceOut },
        { BOUNCE_IN_OUT, bounceInOut },
        { BOUNCE_OUT, bounceTime },
    };
    // Twenty-one times from 0 to 1 in steps of 0.05. EXPECT_EQ demands bit-equal floats, so
    // evaluate must compute each curve exactly as its function does, and bounceTime, listed under
    // BOUNCE_OUT, must equal it too.
    for (const Curve& curve : curves) {
        for (int step = 0; step <= 20; ++step) {
            const float t = step / 20.0f;
            EXPECT_EQ(evaluate(curve.type, nullptr, t), curve.function(t)) << "type " << curve.type << " t " << t;
        }
    }
}

TEST(TweenFunctionTest, TypesOutsideTheRangeFallBackToSineInOut)
{
    // Each value, the int32 extremes included, lies outside the known types and must give exactly
    // sineInOut's result.
    for (int32_t type : { 31, -2, 10000, INT_MAX, INT_MIN }) {
        for (float t : { 0.0f, 0.3f, 0.5f, 1.0f })
            EXPECT_EQ(evaluate(type, nullptr, t), sineInOut(t)) << "type " << type << " t " << t;
    }
}

TEST(TweenFunctionTest, CustomBezierReadsOddParametersOnly)
{
    // With a null parameter array the custom Bézier returns t unchanged.
    EXPECT_EQ(evaluate(CUSTOM_BEZIER, nullptr, 0.3f), 0.3f);

    // Parameters are read at indices 1, 3, 5 and 7 as the four Bézier control values. Here they
    // are 0, 0.5, 0.5 and 1, symmetric about the midpoint, so t = 0.5 maps to 0.5.
    const float symmetric[8] = { 0, 0, 0, 0.5f, 0, 0.5f, 0, 1 };
    EXPECT_FLOAT_EQ(evaluate(CUSTOM_BEZIER, symmetric, 0.5f), 0.5f);

    // The even positions are never read, whatever they hold.
    const float humped[8] = { 9, 0, 9, 1, 9, 0, 9, 0 };
    // The odd positions give control values 0, 1, 0, 0, so at t = 0.5 only the second term
    // survives: 3 * 0.5^2 * 0.5 * 1 = 0.375.
    EXPECT_FLOAT_EQ(evaluate(CUSTOM_BEZIER, humped, 0.5f), 0.375f);
    EXPECT_FLOAT_EQ(customBezier(humped, 0.5f), 0.375f);
    EXPECT_FLOAT_EQ(bezierAt(0, 1, 0, 0, 0.5f), 0.375f);
    // bezierAt starts at its first control value and ends at its last.
    EXPECT_FLOAT_EQ(bezierAt(2, 4, 6, 8, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(bezierAt(2, 4, 6, 8, 1.0f), 8.0f);
}

TEST(TweenFunctionTest, ElasticPeriodComesFromTheFirstParameter)
{
    // A one-element array is enough, because elastic types read only the first parameter, as their
    // period.
    const float period[1] = { 0.45f };
    for (float t : { 0.2f, 0.5f, 0.7f }) {
        EXPECT_EQ(evaluate(ELASTIC_IN, period, t), elasticIn(t, 0.45f));
        EXPECT_EQ(evaluate(ELASTIC_OUT, period, t), elasticOut(t, 0.45f));
        EXPECT_EQ(evaluate(ELASTIC_IN_OUT, period, t), elasticInOut(t, 0.45f));
        // Without parameters every elastic type, in-out included, uses 0.3.
        EXPECT_EQ(evaluate(ELASTIC_IN_OUT, nullptr, t), elasticInOut(t, 0.3f));
    }
    // The two periods give different values at 0.2, so this proves the null case uses 0.3 rather
    // than 0.45.
    EXPECT_NE(evaluate(ELASTIC_IN_OUT, nullptr, 0.2f), elasticInOut(0.2f, 0.45f));
    EXPECT_NEAR(elasticIn(0.5f, 0.45f), 0.0239389f, 1e-5f);
    EXPECT_NEAR(elasticOut(0.5f, 0.45f), 0.9760611f, 1e-5f);
}

TEST(TweenFunctionTest, ZeroElasticPeriodGivesFiniteValues)
{
    // A zero period is replaced rather than used. In and out fall back to 0.3, but in-out falls
    // back to 0.45.
    const float zero[1] = { 0.0f };
    for (float t : { 0.2f, 0.5f, 0.7f }) {
        EXPECT_EQ(elasticInOut(t, 0.0f), elasticInOut(t, 0.45f));
        EXPECT_EQ(elasticIn(t, 0.0f), elasticIn(t, 0.3f));
        EXPECT_EQ(elasticOut(t, 0.0f), elasticOut(t, 0.3f));
        EXPECT_TRUE(std::isfinite(evaluate(ELASTIC_IN, zero, t)));
        EXPECT_TRUE(std::isfinite(evaluate(ELASTIC_OUT, zero, t)));
        EXPECT_EQ(evaluate(ELASTIC_IN_OUT, zero, t), elasticInOut(t, 0.45f));
    }
}

}  // namespace
}  // namespace kite
