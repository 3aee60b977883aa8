/*
 * Builds and manipulates column-major 4x4 transforms. Factory functions fill a destination matrix,
 * while products and vector transforms go through the MathUtil kernels. The determinant and the
 * inverse share the twelve 2x2 minors of Minors, and decompose uses the determinant's sign to put
 * any reflection into the z scale.
 */
#include "kite/core/math/Mat4.h"

#include "kite/core/math/MathBase.h"
#include "kite/core/math/MathUtil.h"

#include <cmath>
#include <cstring>

namespace kite {

const Mat4 Mat4::IDENTITY;

void Mat4::setIdentity()
{
    // IDENTITY is default-constructed, so its m holds the identity from the member initializer.
    std::memcpy(m, IDENTITY.m, sizeof(m));
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* destination)
{
    const Vec3 upAxis = up.getNormalized();
    Vec3 zAxis;
    Vec3::subtract(eye, target, &zAxis);
    zAxis.normalize();
    Vec3 xAxis;
    // yAxis is recomputed from zAxis and xAxis, so the basis is perpendicular even when up is not
    // perpendicular to the view direction.
    Vec3::cross(upAxis, zAxis, &xAxis);
    xAxis.normalize();
    Vec3 yAxis;
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();

    // The axes are written as rows of the upper 3x3, the transpose of the camera's rotation, and
    // d[12..14] make eye map to the origin. For eye (0,0,5), target (0,0,0) and up (0,1,0), the
    // axes are the unit x, y and z, and d[14] is -5.
    float* d = destination->m;
    d[0] = xAxis.x;
    d[1] = yAxis.x;
    d[2] = zAxis.x;
    d[3] = 0.0f;
    d[4] = xAxis.y;
    d[5] = yAxis.y;
    d[6] = zAxis.y;
    d[7] = 0.0f;
    d[8] = xAxis.z;
    d[9] = yAxis.z;
    d[10] = zAxis.z;
    d[11] = 0.0f;
    d[12] = -xAxis.dot(eye);
    d[13] = -yAxis.dot(eye);
    d[14] = -zAxis.dot(eye);
    d[15] = 1.0f;
}

void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
    float upY, float upZ, Mat4* destination)
{
    createLookAt(Vec3(eyeX, eyeY, eyeZ), Vec3(targetX, targetY, targetZ), Vec3(upX, upY, upZ), destination);
}

void Mat4::createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* destination)
{
    // Degrees to radians, halved: a 90-degree field of view gives a quarter-turn theta and k = 1.
    const float theta = fieldOfViewDegrees * 0.017453292f * 0.5f;
    const double rightAngle = static_cast<float>(1.5707963267948966);
    const double limit = 1e-6f;
    if (std::fabs(std::fmod(static_cast<double>(theta), rightAngle)) < limit)
        return;
    const float f = 1.0f / (zFar - zNear);
    const float k = 1.0f / std::tan(theta);
    float* d = destination->m;
    std::memset(d, 0, sizeof(destination->m));
    d[0] = k * (1.0f / aspectRatio);
    d[5] = k;
    // Near and far map to -1 and +1 after the divide by w = -z (d[11]). With zNear 1 and zFar 3, f
    // = 0.5, d[10] = -2 and d[14] = -3, so z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
    d[10] = -(zNear + zFar) * f;
    d[11] = -1.0f;
    d[14] = zFar * -2.0f * zNear * f;
}

void Mat4::createOrthographicOffCenter(
    float left, float right, float bottom, float top, float zNear, float zFar, Mat4* destination)
{
    float* d = destination->m;
    std::memset(d, 0, sizeof(destination->m));
    // Maps left..right to -1..1: with left 0 and right 100, d[0] = 0.02 and d[12] = -1. z = -zNear
    // goes to -1 and z = -zFar to 1.
    d[0] = 2.0f / (right - left);
    d[5] = 2.0f / (top - bottom);
    d[10] = 2.0f / (zNear - zFar);
    d[12] = (left + right) / (left - right);
    d[13] = (top + bottom) / (bottom - top);
    d[14] = (zNear + zFar) / (zNear - zFar);
    d[15] = 1.0f;
}

void Mat4::createRotationX(float angleRadians, Mat4* destination)
{
    destination->setIdentity();
    const float c = std::cos(angleRadians);
    const float s = std::sin(angleRadians);
    // Column-major, so y' = c*y - s*z and z' = s*y + c*z.
    destination->m[5] = c;
    destination->m[6] = s;
    destination->m[9] = -s;
    destination->m[10] = c;
}

void Mat4::createRotationY(float angleRadians, Mat4* destination)
{
    destination->setIdentity();
    const float c = std::cos(angleRadians);
    const float s = std::sin(angleRadians);
    destination->m[0] = c;
    destination->m[2] = -s;
    destination->m[8] = s;
    destination->m[10] = c;
}

void Mat4::multiply(const Mat4& other)
{
    // The kernel may write into one of its inputs, so m can be both source and destination.
    MathUtil::multiplyMatrix(m, other.m, m);
}

void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* destination)
{
    MathUtil::multiplyMatrix(a.m, b.m, destination->m);
}

void Mat4::translate(float x, float y, float z)
{
    Mat4 translation;
    // translation starts as the identity, so only its column 3 is set. Multiplying on the right
    // moves in this matrix's local coordinates.
    translation.m[12] = x;
    translation.m[13] = y;
    translation.m[14] = z;
    multiply(translation);
}

void Mat4::transpose()
{
    MathUtil::transposeMatrix(m, m);
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* destination) const
{
    MathUtil::transformVec4(m, x, y, z, w, &destination->x);
}

void Mat4::transformVector(Vec4* vector) const
{
    MathUtil::transformVec4(m, &vector->x, &vector->x);
}

void Mat4::transformVector(const Vec4& vector, Vec4* destination) const
{
    MathUtil::transformVec4(m, &vector.x, &destination->x);
}

namespace {

// The 2x2 minors of the top two rows (a) and the bottom two rows (b) that the determinant and the
// adjugate share.
struct Minors {
    float a0, a1, a2, a3, a4, a5;
    float b0, b1, b2, b3, b4, b5;

    explicit Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4])
        , a1(m[0] * m[6] - m[2] * m[4])
        , a2(m[0] * m[7] - m[3] * m[4])
        , a3(m[1] * m[6] - m[2] * m[5])
        , a4(m[1] * m[7] - m[3] * m[5])
        , a5(m[2] * m[7] - m[3] * m[6])
        , b0(m[8] * m[13] - m[9] * m[12])
        , b1(m[8] * m[14] - m[10] * m[12])
        , b2(m[8] * m[15] - m[11] * m[12])
        , b3(m[9] * m[14] - m[10] * m[13])
        , b4(m[9] * m[15] - m[11] * m[13])
        , b5(m[10] * m[15] - m[11] * m[14])
    {
    }

    // Pairs each minor of entries 0 to 7 with the complementary minor of entries 8 to 15, with
    // alternating signs.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

} // namespace

float Mat4::determinant() const
{
    return Minors(m).determinant();
}

bool Mat4::inverse()
{
    const Minors n(m);
    const float det = n.determinant();
    // Returns before anything is written, so a singular matrix stays as it was.
    if (std::fabs(det) <= MATH_TOLERANCE)
        return false;

    // Every adjugate entry reads the original m, so all are gathered before m becomes adjugate /
    // det. For diag(2, 2, 2, 1), det = 8 and adjugate[0] = m[5] * b5 = 4, giving m[0] = 0.5.
    float adjugate[16];
    adjugate[0] = m[5] * n.b5 - m[6] * n.b4 + m[7] * n.b3;
    adjugate[1] = -m[1] * n.b5 + m[2] * n.b4 - m[3] * n.b3;
    adjugate[2] = m[13] * n.a5 - m[14] * n.a4 + m[15] * n.a3;
    adjugate[3] = -m[9] * n.a5 + m[10] * n.a4 - m[11] * n.a3;
    adjugate[4] = -m[4] * n.b5 + m[6] * n.b2 - m[7] * n.b1;
    adjugate[5] = m[0] * n.b5 - m[2] * n.b2 + m[3] * n.b1;
    adjugate[6] = -m[12] * n.a5 + m[14] * n.a2 - m[15] * n.a1;
    adjugate[7] = m[8] * n.a5 - m[10] * n.a2 + m[11] * n.a1;
    adjugate[8] = m[4] * n.b4 - m[5] * n.b2 + m[7] * n.b0;
    adjugate[9] = -m[0] * n.b4 + m[1] * n.b2 - m[3] * n.b0;
    adjugate[10] = m[12] * n.a4 - m[13] * n.a2 + m[15] * n.a0;
    adjugate[11] = -m[8] * n.a4 + m[9] * n.a2 - m[11] * n.a0;
    adjugate[12] = -m[4] * n.b3 + m[5] * n.b1 - m[6] * n.b0;
    adjugate[13] = m[0] * n.b3 - m[1] * n.b1 + m[2] * n.b0;
    adjugate[14] = -m[12] * n.a3 + m[13] * n.a1 - m[14] * n.a0;
    adjugate[15] = m[8] * n.a3 - m[9] * n.a1 + m[10] * n.a0;
    MathUtil::multiplyMatrix(adjugate, 1.0f / det, m);
    return true;
}

Mat4 Mat4::getInversed() const
{
    Mat4 copy(*this);
    copy.inverse();
    return copy;
}

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const
{
    if (translation)
        translation->set(m[12], m[13], m[14]);
    if (!scale && !rotation)
        return true;

    Vec3 xAxis(m[0], m[1], m[2]);
    Vec3 yAxis(m[4], m[5], m[6]);
    Vec3 zAxis(m[8], m[9], m[10]);
    // Each scale is a basis column's length. Flipping scaleZ for a negative determinant makes the
    // division below leave a rotation without reflection.
    const float scaleX = xAxis.length();
    const float scaleY = yAxis.length();
    float scaleZ = zAxis.length();
    // A mirrored matrix carries its reflection in z.
    if (determinant() < 0.0f)
        scaleZ = -scaleZ;
    if (scale)
        scale->set(scaleX, scaleY, scaleZ);
    if (!rotation)
        return true;

    if (scaleX < MATH_TOLERANCE || scaleY < MATH_TOLERANCE || std::fabs(scaleZ) < MATH_TOLERANCE)
        return false;
    xAxis = xAxis * (1.0f / scaleX);
    yAxis = yAxis * (1.0f / scaleY);
    zAxis = zAxis * (1.0f / scaleZ);

    // trace is 4w^2 of the quaternion, and s = 1/(4w) scales the off-diagonal differences. For the
    // identity, trace = 4, s = 0.25 and w = 1, while x, y and z are 0.
    const float trace = xAxis.x + yAxis.y + zAxis.z + 1.0f;
    if (trace > 1e-6f) {
        const float s = static_cast<float>(0.5 / std::sqrt(static_cast<double>(trace)));
        rotation->w = 0.25f / s;
        rotation->x = (yAxis.z - zAxis.y) * s;
        rotation->y = (zAxis.x - xAxis.z) * s;
        rotation->z = (xAxis.y - yAxis.x) * s;
    } else if (xAxis.x > yAxis.y && xAxis.x > zAxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + xAxis.x - yAxis.y - zAxis.z);
        rotation->w = (yAxis.z - zAxis.y) * s;
        rotation->x = 0.25f / s;
        rotation->y = (yAxis.x + xAxis.y) * s;
        rotation->z = (zAxis.x + xAxis.z) * s;
    } else if (yAxis.y > zAxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + yAxis.y - xAxis.x - zAxis.z);
        rotation->w = (zAxis.x - xAxis.z) * s;
        rotation->x = (yAxis.x + xAxis.y) * s;
        rotation->y = 0.25f / s;
        rotation->z = (zAxis.y + yAxis.z) * s;
    } else {
        const float s = 0.5f / std::sqrt(1.0f + zAxis.z - xAxis.x - yAxis.y);
        rotation->w = (xAxis.y - yAxis.x) * s;
        rotation->x = (zAxis.x + xAxis.z) * s;
        rotation->y = (zAxis.y + yAxis.z) * s;
        rotation->z = 0.25f / s;
    }
    return true;
}

bool Mat4::getRotation(Quaternion* rotation) const
{
    return decompose(nullptr, rotation, nullptr);
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 product;
    multiply(*this, other, &product);
    return product;
}

bool Mat4::operator==(const Mat4& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

} // namespace kite
