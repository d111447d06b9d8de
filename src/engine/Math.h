/*
 * Does the engine's geometry and colour arithmetic on plain floats, held in small values with no
 * shared state. Points pass through Affine2D, where a product chains a parent's transform with a
 * child's and Inverse leads back to local space. Results are not clamped or checked, apart from
 * Clamp01 and the zero determinant in Inverse.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours and the 2D affine transform
// that places a node on screen.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught and gives infinity or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison without tolerance, so values reached by different calculations may differ
    // in the last bits.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Colour with float channels 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB and an alpha 0..1.
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives about (1, 0.502,
        // 0). Bits above the lowest 24 are ignored.
        return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
    }
    // Multiplies channel by channel, so white leaves a colour unchanged and black keeps only
    // alpha.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    // The defaults form the identity, which leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then moves. Positive angles turn anticlockwise with y up: with
    // 90 degrees and scale (2, 1), the point (1, 0) lands at (0, 2) plus t.
    static Affine2D TRS(Vec2 t, float rotDeg, Vec2 s) {
        const float r = rotDeg * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // Order matters because o's translation goes through this transform too: a scale of 2 times a
    // shift of 3 along x gives tx = 6, while the reverse gives 3. A parent therefore stands on the
    // left.
    Affine2D operator*(const Affine2D& o) const {  // this ∘ o (apply o first)
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and distances rather than points.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const {
        const float det = Determinant();
        // A transform flattened by a zero scale has no inverse. The all-zero result sends each
        // point to (0, 0), so a caller that must tell the difference has to check Determinant
        // first.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float id = 1.f / det;
        Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The translation is undone through the inverted axes. For scale 2 and tx = 10, a is 0.5
        // and the new tx is -5, so 14 maps back to 2.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// Rotation in degrees of the x axis.
    float RotationDeg() const { return std::atan2(b, a) * 180.f / 3.14159265358979f; }
};

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    // All four edges count as inside, so two touching rectangles both contain a point on their
    // shared edge. A negative width or height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// t is not limited to 0..1: Lerp(0, 10, 1.5) gives 15. The overloads below apply this to each
// component.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace engine
