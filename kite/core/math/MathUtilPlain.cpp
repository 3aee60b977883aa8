/*
 * Plain-loop 4x4 matrix and vector arithmetic on column-major float arrays, where entry (row,
 * column) sits at index 4 * column + row. setPlanarMatrix builds the sparse matrices that
 * multiplyMatrixByPlanar multiplies by, and transformVertices applies a matrix to quad vertices as
 * points. Most routines build their result in locals before writing dst, so dst may alias an
 * input.
 */
#include "kite/core/math/MathUtil.h"

#include "kite/core/Types.h"

#include <cstring>

namespace kite {

void MathUtilPlain::multiplyMatrix(const float* m, float scalar, float* dst)
{
    // Element-wise, so dst may equal m: each entry is read before it is written.
    for (int i = 0; i < 16; ++i)
        dst[i] = m[i] * scalar;
}

void MathUtilPlain::multiplyMatrix(const float* a, const float* b, float* dst)
{
    // Into a local first: dst may be a or b.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        const float* bColumn = b + 4 * column;
        for (int row = 0; row < 4; ++row) {
            product[4 * column + row]
                = a[row] * bColumn[0] + a[4 + row] * bColumn[1] + a[8 + row] * bColumn[2] + a[12 + row] * bColumn[3];
        }
    }
    std::memcpy(dst, product, sizeof(product));
}

void MathUtilPlain::multiplyMatrixByPlanar(const float* a, const float* b, float* dst)
{
    // Only the entries setPlanarMatrix can set are read from b. The rest count as 0 and b[15] as
    // 1, which is why column 3 adds a[12 + row] unscaled.
    float product[16];
    for (int row = 0; row < 4; ++row) {
        product[row] = a[row] * b[0] + a[4 + row] * b[1];
        product[4 + row] = a[row] * b[4] + a[4 + row] * b[5];
        product[8 + row] = a[8 + row] * b[10];
        product[12 + row] = a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
    }
    std::memcpy(dst, product, sizeof(product));
}

void MathUtilPlain::setPlanarMatrix(
    float a, float b, float c, float d, float scaleZ, float x, float y, float z, float* dst)
{
    // Column-major: a and b fill the first column, c and d the second. So (a, b, c, d) = (1, 0, 0,
    // 1) with x = 5, y = 6 maps the point (1, 2, 0) to (6, 8, z).
    const float columns[16] = { a, b, 0.0f, 0.0f, c, d, 0.0f, 0.0f, 0.0f, 0.0f, scaleZ, 0.0f, x, y, z, 1.0f };
    std::memcpy(dst, columns, sizeof(columns));
}

void MathUtilPlain::transposeMatrix(const float* m, float* dst)
{
    float transposed[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            transposed[4 * row + column] = m[4 * column + row];
    }
    std::memcpy(dst, transposed, sizeof(transposed));
}

void MathUtilPlain::transformVec4(const float* m, float x, float y, float z, float w, float* dst)
{
    // Only dst[0..2] are written; the fourth row of m is not read.
    dst[0] = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    dst[1] = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    dst[2] = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
}

void MathUtilPlain::transformVec4(const float* m, const float* v, float* dst)
{
    // Copied first so dst may be v.
    const float x = v[0], y = v[1], z = v[2], w = v[3];
    dst[0] = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    dst[1] = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    dst[2] = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
    dst[3] = m[3] * x + m[7] * y + m[11] * z + m[15] * w;
}

void MathUtilPlain::crossVec3(const float* p, const float* q, float* dst)
{
    const float x = p[1] * q[2] - p[2] * q[1];
    const float y = p[2] * q[0] - p[0] * q[2];
    const float z = p[0] * q[1] - p[1] * q[0];
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
}

void MathUtilPlain::transformVertices(
    const float* m, const QuadVertex* source, QuadVertex* destination, int64_t count)
{
    // Each position is taken as a point (w = 1) and row 3 of m is ignored, so there is no
    // perspective divide. A count of 0 or less writes nothing.
    for (int64_t i = 0; i < count; ++i) {
        const Vec3 p = source[i].position;
        QuadVertex& out = destination[i];
        out.position.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        out.position.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        out.position.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        out.color = source[i].color;
        out.texCoords = source[i].texCoords;
    }
}

} // namespace kite
