#pragma once

#include <cstdint>

namespace kite {

struct QuadVertex;

// The matrix and vector kernels that run for every node transform and sprite vertex each frame.
// Matrices are 16 column-major floats: the element of row r and column c is m[4c + r].
// Every destination may be one of the inputs. These use four-wide SIMD where the CPU has it and
// give results identical to MathUtilPlain, the scalar reference.
struct MathUtil {
    // dst = m * scalar, element by element.
    static void multiplyMatrix(const float* m, float scalar, float* dst);
    // dst = a x b: dst[4c + r] = sum over k of a[4k + r] * b[4c + k], summed in k order.
    static void multiplyMatrix(const float* a, const float* b, float* dst);
    // dst = a x b for a planar b (see isPlanar): the product multiplyMatrix gives, up to the sign of
    // zeros, without the products by b's fixed zeros and ones.
    static void multiplyMatrixByPlanar(const float* a, const float* b, float* dst);
    // True when m only turns, scales, shears and moves within the plane, besides a scale and a move
    // along Z: entries 2, 3, 6, 7, 8, 9 and 11 are 0 and entry 15 is 1. The local transform of a node
    // without a 3D tilt is.
    static bool isPlanar(const float* m);
    // Writes the planar matrix whose columns are (a, b, 0, 0), (c, d, 0, 0), (0, 0, scaleZ, 0) and
    // (x, y, z, 1). Each column goes in one 16-byte store: a kernel that reads the matrix back whole
    // right away (multiplyMatrixByPlanar) then takes it from the store buffer, where the same columns
    // written a float at a time would make it wait for them to reach the cache.
    static void setPlanarMatrix(float a, float b, float c, float d, float scaleZ, float x, float y, float z, float* dst);
    static void transposeMatrix(const float* m, float* dst);
    // Writes x, y and z of m * (x, y, z, w): three floats.
    static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
    // dst = m * v, four floats.
    static void transformVec4(const float* m, const float* v, float* dst);
    // dst = p x q, three floats.
    static void crossVec3(const float* p, const float* q, float* dst);
    // Copies count vertices with each position p replaced by the x, y and z of m * (p, 1); the colour
    // and texture coordinates come along unchanged.
    static void transformVertices(const float* m, const QuadVertex* source, QuadVertex* destination, int64_t count);
};

// Scalar versions of the MathUtil kernels with the same operation order: the kernels of CPUs
// without SIMD, and the reference the SIMD ones are checked against.
struct MathUtilPlain {
    static void multiplyMatrix(const float* m, float scalar, float* dst);
    static void multiplyMatrix(const float* a, const float* b, float* dst);
    static void multiplyMatrixByPlanar(const float* a, const float* b, float* dst);
    static void setPlanarMatrix(float a, float b, float c, float d, float scaleZ, float x, float y, float z, float* dst);
    static void transposeMatrix(const float* m, float* dst);
    static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
    static void transformVec4(const float* m, const float* v, float* dst);
    static void crossVec3(const float* p, const float* q, float* dst);
    static void transformVertices(const float* m, const QuadVertex* source, QuadVertex* destination, int64_t count);
};

} // namespace kite
