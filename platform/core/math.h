#pragma once
// Small value types shared by the whole engine. Floats on purpose: gameplay
// arithmetic (alpha steps of 0.1, positions) is 32-bit like the content expects.
#include <cmath>

namespace zb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Components of `v` scaled so that its length is at most `max` (3D length).
    static Vec3 ClampLength(const Vec3& v, float max) {
        float len = v.Length();
        return len > max ? v * (max / len) : v;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

// Rotates (x, y) by `deg` degrees counter-clockwise about the origin.
inline Vec2 RotateDeg(Vec2 p, float deg) {
    float r = deg * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// True when `d` rounds to a finite float: everything below FLT_MAX plus half
// a step of the float grid there (a value read from text as a double, such
// as "3.4028235e38", may lie a little above FLT_MAX and still be FLT_MAX).
inline bool FitsFloat(double d) {
    constexpr double kLimit = 3.4028234663852886e38 + 0x1p103;
    return std::isfinite(d) && std::fabs(d) < kLimit;
}

} // namespace zb
