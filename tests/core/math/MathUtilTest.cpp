/*
 * Runs each vectorised MathUtil kernel against its scalar twin in MathUtilPlain over 200 rounds of
 * random inputs, with exact equality. It covers matrix products, the planar product, scaling,
 * transposing, vector and vertex transforms, and the cross product. The planar shortcut must also
 * equal the full product, and narrow outputs must leave the neighbouring floats alone. Vertex
 * transforms must carry colour and texture data through byte for byte. Each test stops at its
 * first failing round.
 */
#include "kite/core/math/MathUtil.h"

#include "kite/core/Types.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace kite {
namespace {

// The SIMD kernels must match the scalar reference bit for bit, also when the destination is one of
// the inputs.
class MathUtilTest : public ::testing::Test {
protected:
    // Draws from the fixture's generator, so the values depend on the order of calls within a
    // test.
    void fill(float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            values[i] = _distribution(_random);
    }

    // Uses exact float equality with no tolerance.
    static void expectSame(const float* actual, const float* expected, int count)
    {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(actual[i], expected[i]) << "element " << i;
    }

    static constexpr int ROUNDS = 200;

private:
    // A fixed seed makes every run draw the same inputs, so a failure reproduces.
    std::mt19937 _random { 20240611 };
    std::uniform_real_distribution<float> _distribution { -100.0f, 100.0f };
};

TEST_F(MathUtilTest, MatrixProductMatchesReferenceIncludingAliasedDestinations)
{
    for (int round = 0; round < ROUNDS; ++round) {
        float a[16], b[16], expected[16], actual[16];
        fill(a, 16);
        fill(b, 16);
        // The reference result is taken before the aliased calls below overwrite copies of a and
        // b.
        MathUtilPlain::multiplyMatrix(a, b, expected);
        MathUtil::multiplyMatrix(a, b, actual);
        expectSame(actual, expected, 16);

        float intoA[16], intoB[16];
        std::memcpy(intoA, a, sizeof(a));
        std::memcpy(intoB, b, sizeof(b));
        // The destination is the left operand here and the right operand on the next line. A
        // kernel that writes before it has read all its input would diverge.
        MathUtil::multiplyMatrix(intoA, b, intoA);
        MathUtil::multiplyMatrix(a, intoB, intoB);
        expectSame(intoA, expected, 16);
        expectSame(intoB, expected, 16);

        // Squaring in place: both inputs are the destination.
        float square[16], squareExpected[16];
        std::memcpy(square, a, sizeof(a));
        MathUtilPlain::multiplyMatrix(a, a, squareExpected);
        MathUtil::multiplyMatrix(square, square, square);
        expectSame(square, squareExpected, 16);
        // Stops after the first bad round so one mismatch is not reported 200 times.
        if (HasFailure())
            return;
    }
}

TEST_F(MathUtilTest, ProductByAPlanarMatrixMatchesTheFullProduct)
{
    for (int round = 0; round < ROUNDS; ++round) {
        float a[16], b[16], full[16], plain[16], actual[16];
        fill(a, 16);
        fill(b, 16);
        // Zeroing entries 2, 3, 6, 7, 8, 9 and 11 and setting 15 to 1 makes the random b planar.
        // That leaves a 2D part in 0, 1, 4 and 5, a z scale in 10, and a move in 12, 13 and 14.
        for (int fixedZero : { 2, 3, 6, 7, 8, 9, 11 })
            b[fixedZero] = 0.0f;
        b[15] = 1.0f;
        ASSERT_TRUE(MathUtil::isPlanar(b));
        MathUtil::multiplyMatrix(a, b, full);
        MathUtilPlain::multiplyMatrixByPlanar(a, b, plain);
        MathUtil::multiplyMatrixByPlanar(a, b, actual);
        expectSame(actual, plain, 16);
        // The shortcut must equal the full product exactly, not just approximately.
        expectSame(actual, full, 16);

        float intoA[16];
        std::memcpy(intoA, a, sizeof(a));
        MathUtil::multiplyMatrixByPlanar(intoA, b, intoA);
        expectSame(intoA, full, 16);
        if (HasFailure())
            return;
    }
}

TEST_F(MathUtilTest, PlanarMeansNothingOutsideThePlaneButAZScaleAndMove)
{
    float m[16] = { 2, 3, 0, 0, 4, 5, 0, 0, 0, 0, 7, 0, 8, 9, 10, 1 };
    EXPECT_TRUE(MathUtil::isPlanar(m));
    float set[16], setPlain[16];
    // The arguments fill entries 0, 1, 4, 5, 10, 12, 13 and 14 of m, in that order.
    MathUtil::setPlanarMatrix(2, 3, 4, 5, 7, 8, 9, 10, set);
    MathUtilPlain::setPlanarMatrix(2, 3, 4, 5, 7, 8, 9, 10, setPlain);
    expectSame(set, m, 16);
    expectSame(setPlain, m, 16);
    for (int entry : { 2, 3, 6, 7, 8, 9, 11, 15 }) {
        float tilted[16];
        std::memcpy(tilted, m, sizeof(m));
        // Moving any fixed entry breaks planarity, including 15, which must stay exactly 1.
        tilted[entry] += 0.5f;
        EXPECT_FALSE(MathUtil::isPlanar(tilted)) << "entry " << entry;
    }
}

TEST_F(MathUtilTest, ProductFollowsColumnMajorDefinition)
{
    float a[16], b[16], product[16];
    fill(a, 16);
    fill(b, 16);
    MathUtil::multiplyMatrix(a, b, product);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Expected is summed left to right over k. Because the comparison is exact, the kernel
            // must round to the same value.
            const float expected
                = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] + a[12 + r] * b[4 * c + 3];
            EXPECT_EQ(product[4 * c + r], expected) << "row " << r << " column " << c;
        }
    }
}

TEST_F(MathUtilTest, ScaleAndTransposeMatchReferenceInPlace)
{
    for (int round = 0; round < ROUNDS; ++round) {
        float m[16], expected[16], actual[16];
        fill(m, 16);
        const float scalar = 1.0f / static_cast<float>(round + 3);

        MathUtilPlain::multiplyMatrix(m, scalar, expected);
        std::memcpy(actual, m, sizeof(m));
        MathUtil::multiplyMatrix(actual, scalar, actual);
        expectSame(actual, expected, 16);

        MathUtilPlain::transposeMatrix(m, expected);
        std::memcpy(actual, m, sizeof(m));
        MathUtil::transposeMatrix(actual, actual);
        expectSame(actual, expected, 16);
        // After transposing, element 1 (row 1, column 0) holds what element 4 (row 0, column 1)
        // held.
        EXPECT_EQ(actual[1], m[4]);
        if (HasFailure())
            return;
    }
}

TEST_F(MathUtilTest, TransformsMatchReferenceAndWriteOnlyTheirOutput)
{
    for (int round = 0; round < ROUNDS; ++round) {
        float m[16], v[4];
        fill(m, 16);
        fill(v, 4);

        // The three-float form leaves the fourth float alone.
        float expected3[4] = { 0, 0, 0, 77.0f }, actual3[4] = { 0, 0, 0, 77.0f };
        MathUtilPlain::transformVec4(m, v[0], v[1], v[2], v[3], expected3);
        MathUtil::transformVec4(m, v[0], v[1], v[2], v[3], actual3);
        expectSame(actual3, expected3, 4);
        EXPECT_EQ(actual3[3], 77.0f);

        float expected4[4], actual4[4];
        MathUtilPlain::transformVec4(m, v, expected4);
        MathUtil::transformVec4(m, v, actual4);
        expectSame(actual4, expected4, 4);
        // The first three outputs of the four-float form agree with the three-float form.
        expectSame(actual4, expected3, 3);

        // v is both the input and the output.
        MathUtil::transformVec4(m, v, v); // in place
        expectSame(v, expected4, 4);
        if (HasFailure())
            return;
    }
}

TEST_F(MathUtilTest, VerticesMoveLikeTheReferenceWithColourAndTextureCoordinatesKeptBitForBit)
{
    constexpr int count = 7;
    for (int round = 0; round < ROUNDS; ++round) {
        float m[16];
        fill(m, 16);
        QuadVertex source[count];
        for (int i = 0; i < count; ++i) {
            fill(&source[i].position.x, 3);
            fill(&source[i].texCoords.u, 2);
            // All ones reads as a NaN when taken for a float: it must still come through unchanged.
            const auto byte = static_cast<uint8_t>(i == 0 ? 255 : round * 7 + i * 31);
            // Colour bytes vary with round and index, so the copy is checked over many bit
            // patterns.
            source[i].color = Color4B(byte, static_cast<uint8_t>(255 - byte), 255, byte);
        }

        QuadVertex expected[count], actual[count], inPlace[count];
        MathUtilPlain::transformVertices(m, source, expected, count);
        MathUtil::transformVertices(m, source, actual, count);
        std::memcpy(inPlace, source, sizeof(source));
        MathUtil::transformVertices(m, inPlace, inPlace, count);
        // memcmp compares whole vertices, so position, colour and texture bytes must all match.
        EXPECT_EQ(std::memcmp(actual, expected, sizeof(expected)), 0);
        EXPECT_EQ(std::memcmp(inPlace, expected, sizeof(expected)), 0);

        // The reference is m * (x, y, z, 1) with the rest copied.
        float moved[3];
        MathUtilPlain::transformVec4(m, source[1].position.x, source[1].position.y, source[1].position.z, 1.0f, moved);
        expectSame(&expected[1].position.x, moved, 3);
        EXPECT_EQ(expected[1].color, source[1].color);
        EXPECT_EQ(expected[1].texCoords.v, source[1].texCoords.v);
        if (HasFailure())
            return;
    }
}

TEST_F(MathUtilTest, CrossProductMatchesReferenceWithAliasing)
{
    for (int round = 0; round < ROUNDS; ++round) {
        float p[4], q[4], expected[4], actual[4] = { 0, 0, 0, 77.0f };
        fill(p, 3);
        fill(q, 3);
        // The fourth floats hold 55 in the inputs and 77 in the output, and only three outputs may
        // be written.
        p[3] = q[3] = 55.0f;
        MathUtilPlain::crossVec3(p, q, expected);
        MathUtil::crossVec3(p, q, actual);
        expectSame(actual, expected, 3);
        EXPECT_EQ(actual[3], 77.0f);
        EXPECT_EQ(expected[0], p[1] * q[2] - p[2] * q[1]);

        MathUtil::crossVec3(p, q, q);
        expectSame(q, expected, 3);
        // Each component of p × p subtracts two identical products, so the result is exactly zero.
        MathUtil::crossVec3(p, p, p);
        const float zero[3] = {};
        expectSame(p, zero, 3);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace kite
