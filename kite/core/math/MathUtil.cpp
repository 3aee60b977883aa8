/*
 * Supplies the MathUtil kernels, written with four-wide intrinsics on unaligned column loads when
 * the compiler targets SSE or x64. Otherwise each one forwards to its MathUtilPlain twin. isPlanar
 * is shared by both builds. Mat4 calls these on its own m arrays, often with the destination equal
 * to an input.
 */
#include "kite/core/math/MathUtil.h"

#include "kite/core/Types.h"

#include <cstring>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
// When this is left undefined, the #if below reads it as 0 and the scalar forwarders are built.
#define KITE_MATH_SSE 1
#endif

namespace kite {

#if KITE_MATH_SSE

// Each kernel loads all of its inputs before it stores anything, so a destination may alias an input.
// Products are summed in the same order as MathUtilPlain and nothing is fused, so results match it bit
// for bit.

void MathUtil::multiplyMatrix(const float* m, float scalar, float* dst)
{
    const __m128 s = _mm_set1_ps(scalar);
    for (int i = 0; i < 16; i += 4)
        _mm_storeu_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(m + i), s));
}

void MathUtil::multiplyMatrix(const float* a, const float* b, float* dst)
{
    const __m128 a0 = _mm_loadu_ps(a);
    const __m128 a1 = _mm_loadu_ps(a + 4);
    const __m128 a2 = _mm_loadu_ps(a + 8);
    const __m128 a3 = _mm_loadu_ps(a + 12);
    __m128 columns[4];
    for (int c = 0; c < 4; ++c) {
        // One load per column, broadcast by shuffles: a freshly stored matrix forwards whole.
        const __m128 bColumn = _mm_loadu_ps(b + 4 * c);
        // Each _MM_SHUFFLE(k, k, k, k) broadcasts b[4c + k] to all lanes. Column c of the result
        // is a0 * b[4c] + a1 * b[4c + 1] + a2 * b[4c + 2] + a3 * b[4c + 3], added left to right.
        __m128 sum = _mm_mul_ps(a0, _mm_shuffle_ps(bColumn, bColumn, _MM_SHUFFLE(0, 0, 0, 0)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_shuffle_ps(bColumn, bColumn, _MM_SHUFFLE(1, 1, 1, 1))));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_shuffle_ps(bColumn, bColumn, _MM_SHUFFLE(2, 2, 2, 2))));
        columns[c] = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_shuffle_ps(bColumn, bColumn, _MM_SHUFFLE(3, 3, 3, 3))));
    }
    for (int c = 0; c < 4; ++c)
        _mm_storeu_ps(dst + 4 * c, columns[c]);
}

void MathUtil::multiplyMatrixByPlanar(const float* a, const float* b, float* dst)
{
    const __m128 a0 = _mm_loadu_ps(a);
    const __m128 a1 = _mm_loadu_ps(a + 4);
    const __m128 a2 = _mm_loadu_ps(a + 8);
    const __m128 a3 = _mm_loadu_ps(a + 12);
    // b's column 2 is not loaded: only its b[10] is nonzero in a planar matrix, and it is
    // broadcast on its own below.
    const __m128 b0 = _mm_loadu_ps(b);
    const __m128 b1 = _mm_loadu_ps(b + 4);
    const __m128 b3 = _mm_loadu_ps(b + 12);
    // Column by column, the products by b's nonzero entries only, summed in multiplyMatrix's order.
    const __m128 column0 = _mm_add_ps(_mm_mul_ps(a0, _mm_shuffle_ps(b0, b0, _MM_SHUFFLE(0, 0, 0, 0))),
        _mm_mul_ps(a1, _mm_shuffle_ps(b0, b0, _MM_SHUFFLE(1, 1, 1, 1))));
    const __m128 column1 = _mm_add_ps(_mm_mul_ps(a0, _mm_shuffle_ps(b1, b1, _MM_SHUFFLE(0, 0, 0, 0))),
        _mm_mul_ps(a1, _mm_shuffle_ps(b1, b1, _MM_SHUFFLE(1, 1, 1, 1))));
    const __m128 column2 = _mm_mul_ps(a2, _mm_set1_ps(b[10]));
    __m128 column3 = _mm_add_ps(_mm_mul_ps(a0, _mm_shuffle_ps(b3, b3, _MM_SHUFFLE(0, 0, 0, 0))),
        _mm_mul_ps(a1, _mm_shuffle_ps(b3, b3, _MM_SHUFFLE(1, 1, 1, 1))));
    // b[15] is 1, so a3 is added without a multiply, while b[12], b[13] and b[14] weight the first
    // three columns.
    column3 = _mm_add_ps(_mm_add_ps(column3, _mm_mul_ps(a2, _mm_shuffle_ps(b3, b3, _MM_SHUFFLE(2, 2, 2, 2)))), a3);
    _mm_storeu_ps(dst, column0);
    _mm_storeu_ps(dst + 4, column1);
    _mm_storeu_ps(dst + 8, column2);
    _mm_storeu_ps(dst + 12, column3);
}

void MathUtil::setPlanarMatrix(float a, float b, float c, float d, float scaleZ, float x, float y, float z, float* dst)
{
    // _mm_setr_ps takes lanes in memory order, so each store lays down one column as listed.
    _mm_storeu_ps(dst, _mm_setr_ps(a, b, 0.0f, 0.0f));
    _mm_storeu_ps(dst + 4, _mm_setr_ps(c, d, 0.0f, 0.0f));
    _mm_storeu_ps(dst + 8, _mm_setr_ps(0.0f, 0.0f, scaleZ, 0.0f));
    _mm_storeu_ps(dst + 12, _mm_setr_ps(x, y, z, 1.0f));
}

void MathUtil::transposeMatrix(const float* m, float* dst)
{
    __m128 c0 = _mm_loadu_ps(m);
    __m128 c1 = _mm_loadu_ps(m + 4);
    __m128 c2 = _mm_loadu_ps(m + 8);
    __m128 c3 = _mm_loadu_ps(m + 12);
    // The macro transposes the four registers in place. All loads precede the stores, which lets
    // Mat4::transpose pass m as both source and destination.
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(dst, c0);
    _mm_storeu_ps(dst + 4, c1);
    _mm_storeu_ps(dst + 8, c2);
    _mm_storeu_ps(dst + 12, c3);
}

static inline __m128 transform(const float* m, float x, float y, float z, float w)
{
    // The columns are weighted by x, y, z and w in that order, the same summation order as
    // multiplyMatrix.
    __m128 sum = _mm_mul_ps(_mm_loadu_ps(m), _mm_set1_ps(x));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(m + 4), _mm_set1_ps(y)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(m + 8), _mm_set1_ps(z)));
    return _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(m + 12), _mm_set1_ps(w)));
}

void MathUtil::transformVec4(const float* m, float x, float y, float z, float w, float* dst)
{
    // _mm_store_ps needs 16-byte alignment, and only three lanes are copied out, so just three
    // floats of dst are written.
    alignas(16) float result[4];
    _mm_store_ps(result, transform(m, x, y, z, w));
    dst[0] = result[0];
    dst[1] = result[1];
    dst[2] = result[2];
}

void MathUtil::transformVec4(const float* m, const float* v, float* dst)
{
    // All four floats of v are in the register before the store, so dst may be v.
    _mm_storeu_ps(dst, transform(m, v[0], v[1], v[2], v[3]));
}

void MathUtil::crossVec3(const float* p, const float* q, float* dst)
{
    // (p.yzx * q.zxy) - (p.zxy * q.yzx); the fourth lane is unused.
    const __m128 pv = _mm_set_ps(0.0f, p[2], p[1], p[0]);
    const __m128 qv = _mm_set_ps(0.0f, q[2], q[1], q[0]);
    // _mm_set_ps lists lanes highest first, so pv is (p0, p1, p2, 0), and _MM_SHUFFLE(3, 0, 2, 1)
    // picks lanes 1, 2, 0, 3. For p = (1,0,0) and q = (0,1,0), pYzx * qZxy = (0,0,1) and pZxy *
    // qYzx = (0,0,0), giving (0,0,1).
    const __m128 pYzx = _mm_shuffle_ps(pv, pv, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 qZxy = _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 pZxy = _mm_shuffle_ps(pv, pv, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 qYzx = _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(3, 0, 2, 1));
    alignas(16) float result[4];
    _mm_store_ps(result, _mm_sub_ps(_mm_mul_ps(pYzx, qZxy), _mm_mul_ps(pZxy, qYzx)));
    dst[0] = result[0];
    dst[1] = result[1];
    dst[2] = result[2];
}

void MathUtil::transformVertices(const float* m, const QuadVertex* source, QuadVertex* destination, int64_t count)
{
    // In the loop's layout, lanes 0 to 3 of one load are x, y, z and the colour, and the texture
    // coordinates fill floats 4 and 5.
    static_assert(sizeof(QuadVertex) == 6 * sizeof(float), "a vertex is x, y, z, the colour's four bytes, u, v");
    const __m128 column0 = _mm_loadu_ps(m);
    const __m128 column1 = _mm_loadu_ps(m + 4);
    const __m128 column2 = _mm_loadu_ps(m + 8);
    const __m128 column3 = _mm_loadu_ps(m + 12);
    // A count of zero or less copies nothing.
    for (int64_t i = 0; i < count; ++i) {
        // The first 16 bytes go through one register, the colour riding in the lane the position does
        // not use; the texture coordinates follow as they are.
        const auto* in = reinterpret_cast<const float*>(&source[i]);
        auto* out = reinterpret_cast<float*>(&destination[i]);
        const __m128 vertex = _mm_loadu_ps(in);
        __m128 moved = _mm_mul_ps(column0, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(0, 0, 0, 0)));
        moved = _mm_add_ps(moved, _mm_mul_ps(column1, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(1, 1, 1, 1))));
        moved = _mm_add_ps(moved, _mm_mul_ps(column2, _mm_shuffle_ps(vertex, vertex, _MM_SHUFFLE(2, 2, 2, 2))));
        // The position's w is taken as 1, so column3 is added without a multiply. Lane 3 of moved
        // holds that w result and is dropped below.
        moved = _mm_add_ps(moved, column3);
        // (moved z, moved z, colour, colour), then (moved x, moved y, moved z, colour).
        const __m128 zAndColour = _mm_shuffle_ps(moved, vertex, _MM_SHUFFLE(3, 3, 2, 2));
        std::memcpy(out + 4, in + 4, sizeof(TexCoord2F));
        // Shuffles move the colour's bits without arithmetic, so its four bytes arrive exactly as
        // read, whatever float they spell.
        _mm_storeu_ps(out, _mm_shuffle_ps(moved, zAndColour, _MM_SHUFFLE(2, 0, 1, 0)));
    }
}

#else

void MathUtil::multiplyMatrix(const float* m, float scalar, float* dst)
{
    MathUtilPlain::multiplyMatrix(m, scalar, dst);
}

void MathUtil::multiplyMatrix(const float* a, const float* b, float* dst)
{
    MathUtilPlain::multiplyMatrix(a, b, dst);
}

void MathUtil::multiplyMatrixByPlanar(const float* a, const float* b, float* dst)
{
    MathUtilPlain::multiplyMatrixByPlanar(a, b, dst);
}

void MathUtil::setPlanarMatrix(float a, float b, float c, float d, float scaleZ, float x, float y, float z, float* dst)
{
    MathUtilPlain::setPlanarMatrix(a, b, c, d, scaleZ, x, y, z, dst);
}

void MathUtil::transposeMatrix(const float* m, float* dst)
{
    MathUtilPlain::transposeMatrix(m, dst);
}

void MathUtil::transformVec4(const float* m, float x, float y, float z, float w, float* dst)
{
    MathUtilPlain::transformVec4(m, x, y, z, w, dst);
}

void MathUtil::transformVec4(const float* m, const float* v, float* dst)
{
    MathUtilPlain::transformVec4(m, v, dst);
}

void MathUtil::crossVec3(const float* p, const float* q, float* dst)
{
    MathUtilPlain::crossVec3(p, q, dst);
}

void MathUtil::transformVertices(const float* m, const QuadVertex* source, QuadVertex* destination, int64_t count)
{
    MathUtilPlain::transformVertices(m, source, destination, count);
}

#endif

bool MathUtil::isPlanar(const float* m)
{
    // Comparisons are exact, so -0.0f counts as 0, and entries 10 and 14 are free. A rotation
    // about x by a nonzero angle sets entry 6, so it is not planar.
    return m[2] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f
        && m[11] == 0.0f && m[15] == 1.0f;
}

} // namespace kite
