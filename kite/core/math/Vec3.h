#pragma once

namespace kite {

// A point or direction in space.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z)
        : x(x)
        , y(y)
        , z(z)
    {
    }
    constexpr Vec3(const Vec3& other) = default;
    Vec3& operator=(const Vec3& other) = default;

    void set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }

    void add(const Vec3& other);
    void subtract(const Vec3& other);
    // Writes p - q to destination.
    static void subtract(const Vec3& p, const Vec3& q, Vec3* destination);

    float dot(const Vec3& other) const;
    // Writes p x q to destination, which may be p or q.
    static void cross(const Vec3& p, const Vec3& q, Vec3* destination);

    float length() const;
    // Scales to unit length in place; a vector of length 1 or (near) 0 is left as it is.
    void normalize();
    Vec3 getNormalized() const;

    Vec3 operator+(const Vec3& other) const { return Vec3(x + other.x, y + other.y, z + other.z); }
    Vec3 operator-(const Vec3& other) const { return Vec3(x - other.x, y - other.y, z - other.z); }
    Vec3 operator*(float factor) const { return Vec3(x * factor, y * factor, z * factor); }
    bool operator==(const Vec3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Vec3& other) const { return !(*this == other); }
};

} // namespace kite
