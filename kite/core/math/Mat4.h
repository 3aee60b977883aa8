#pragma once

#include "kite/core/math/Quaternion.h"
#include "kite/core/math/Vec3.h"
#include "kite/core/math/Vec4.h"

namespace kite {

// A 4x4 transform, stored column-major: the element of row r and column c is m[4c + r] and the
// translation is m[12], m[13], m[14]. A new matrix is the identity.
class Mat4 {
public:
    float m[16] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };

    constexpr Mat4() = default;
    Mat4(const Mat4& other) = default;
    Mat4& operator=(const Mat4& other) = default;

    void setIdentity();

    // A view matrix looking from eye to target, up giving the upward direction.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* destination);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
        float upY, float upZ, Mat4* destination);
    // Leaves destination untouched when the half field of view is a multiple of a right angle
    // (0 or 180 degrees), where there is no perspective to make.
    static void createPerspective(
        float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* destination);
    static void createOrthographicOffCenter(
        float left, float right, float bottom, float top, float zNear, float zFar, Mat4* destination);
    static void createRotationX(float angleRadians, Mat4* destination);
    static void createRotationY(float angleRadians, Mat4* destination);

    // this = this x other.
    void multiply(const Mat4& other);
    // destination = a x b; destination may be a or b.
    static void multiply(const Mat4& a, const Mat4& b, Mat4* destination);
    // this = this x T, T translating by (x, y, z).
    void translate(float x, float y, float z);
    void transpose();

    // Writes x, y and z of this x (x, y, z, w).
    void transformVector(float x, float y, float z, float w, Vec3* destination) const;
    void transformVector(Vec4* vector) const;
    void transformVector(const Vec4& vector, Vec4* destination) const;

    float determinant() const;
    // False, with the matrix unchanged, when it is singular.
    bool inverse();
    // The inverse; the unchanged copy when the matrix is singular.
    Mat4 getInversed() const;

    // Splits into scale, rotation and translation; each destination is optional. False when a
    // rotation is asked for and a column is (near) zero; the scale and translation are written then.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    bool getRotation(Quaternion* rotation) const;

    Mat4 operator*(const Mat4& other) const;
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    static const Mat4 IDENTITY;
};

} // namespace kite
