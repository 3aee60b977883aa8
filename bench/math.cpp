/*
 * Benchmarks the engine's 4x4 matrix routines, most of them in a SIMD form and a plain form:
 * matrix products, vertex transforms and transposes. It also times rectangle bounds under a matrix
 * and under an affine transform, matrix inversion and rectangle parsing. Inputs come from
 * generators with fixed seeds, so every run measures the same numbers. Each loop passes its result
 * to DoNotOptimize or ClobberMemory so the compiler cannot drop the measured work.
 */
#include "kite/core/math/Math.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

using kite::Mat4;

// Fills all 16 elements with values in [-2, 2) from a Mersenne twister, so a given seed yields the
// same matrix on every run.
Mat4 someMatrix(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> distribution(-2.0f, 2.0f);
    Mat4 m;
    for (float& element : m.m)
        element = distribution(random);
    return m;
}

// Always seeded with 7, so every caller gets the same points spread over [-500, 500) on both axes.
std::vector<kite::Vec2> somePoints(size_t count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> distribution(-500.0f, 500.0f);
    std::vector<kite::Vec2> points(count);
    for (kite::Vec2& point : points)
        point.set(distribution(random), distribution(random));
    return points;
}

// Products: one per node transform each frame.
template <void (*multiply)(const float*, const float*, float*)> void BM_MultiplyMatrix(benchmark::State& state)
{
    const Mat4 a = someMatrix(1);
    Mat4 product = someMatrix(2);
    for (auto _ : state) {
        // The output aliases the second operand, so each iteration multiplies by the previous
        // iteration's result and the work cannot be hoisted out of the loop.
        multiply(a.m, product.m, product.m);
        benchmark::DoNotOptimize(product.m);
    }
    // One item per iteration, so the reported rate is products per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_MultiplyMatrix, kite::MathUtil::multiplyMatrix)->Name("MultiplyMatrix/simd");
BENCHMARK_TEMPLATE(BM_MultiplyMatrix, kite::MathUtilPlain::multiplyMatrix)->Name("MultiplyMatrix/plain");

// Vertex transforms: four per sprite each frame.
template <void (*transform)(const float*, float, float, float, float, float*)>
void BM_TransformVertices(benchmark::State& state)
{
    const Mat4 m = someMatrix(3);
    const std::vector<kite::Vec2> points = somePoints(4096);
    std::vector<kite::Vec3> out(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i)
            transform(m.m, points[i].x, points[i].y, 0.0f, 1.0f, &out[i].x);
        // Makes the stores into out observable, so the loop over the 4096 points is kept.
        benchmark::ClobberMemory();
    }
    // Counts points rather than iterations, giving vertex transforms per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK_TEMPLATE(BM_TransformVertices, kite::MathUtil::transformVec4)->Name("TransformVertices/simd");
BENCHMARK_TEMPLATE(BM_TransformVertices, kite::MathUtilPlain::transformVec4)->Name("TransformVertices/plain");

void BM_RectApplyTransform(benchmark::State& state)
{
    Mat4 m;
    Mat4::createRotationX(0.3f, &m);
    // A rotation plus a translation, so the bounds computation works on a matrix that is neither
    // identity nor axis-aligned.
    m.translate(10.0f, 20.0f, 0.0f);
    kite::Rect rect(1.0f, 2.0f, 30.0f, 40.0f);
    for (auto _ : state) {
        kite::Rect box = kite::RectApplyTransform(rect, m);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_RectApplyTransform);

void BM_RectApplyAffineTransform(benchmark::State& state)
{
    const kite::AffineTransform t = kite::AffineTransformRotate(kite::AffineTransform::IDENTITY, 0.3f);
    kite::Rect rect(1.0f, 2.0f, 30.0f, 40.0f);
    for (auto _ : state) {
        kite::Rect box = kite::RectApplyAffineTransform(rect, t);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_RectApplyAffineTransform);

void BM_Inverse(benchmark::State& state)
{
    const Mat4 m = someMatrix(4);
    for (auto _ : state) {
        Mat4 inverse = m.getInversed();
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_Inverse);

template <void (*transpose)(const float*, float*)> void BM_Transpose(benchmark::State& state)
{
    Mat4 m = someMatrix(5);
    for (auto _ : state) {
        // In-place transpose: two iterations bring m back to its starting values, so the input
        // stays bounded.
        transpose(m.m, m.m);
        benchmark::DoNotOptimize(m.m);
    }
}
BENCHMARK_TEMPLATE(BM_Transpose, kite::MathUtil::transposeMatrix)->Name("Transpose/simd");
BENCHMARK_TEMPLATE(BM_Transpose, kite::MathUtilPlain::transposeMatrix)->Name("Transpose/plain");

void BM_RectFromString(benchmark::State& state)
{
    // Origin then size, in nested braces.
    const std::string text = "{{128.5,64},{32,48}}";
    for (auto _ : state) {
        kite::Rect rect = kite::RectFromString(text);
        benchmark::DoNotOptimize(rect);
    }
}
BENCHMARK(BM_RectFromString);

} // namespace

BENCHMARK_MAIN();
