/*
 * Defines the small value types that geometry and colour code pass around: vectors, sizes,
 * rectangles, three colour forms and the 2D affine map. They are plain copyable data without
 * ownership, and their operators return new values unless they are assignments. Colour forms
 * convert into each other only explicitly where precision or alpha may change. AffineTransform
 * works on Vec2 and Rect, and its builders return a changed copy, so a discarded result has no
 * effect.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, so computed values that differ in the last bit are unequal; fuzzyEquals
    // takes a tolerance.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Counter-clockwise from the positive x axis with y up, the opposite sense to
    // AffineTransform::rotate; (0, 1) gives about 1.57.
    float getAngle() const { return std::atan2(y, x); }  // radians
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Scales to length 1 in place; a zero vector is left as it is.
    void normalize();
    Vec2 getNormalized() const { Vec2 v = *this; v.normalize(); return v; }
    // The tolerance holds for each axis on its own: a difference of (0.9, 0.9) passes with eps 1,
    // though the distance is about 1.27.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    // Declared here and defined in Types.cpp, because the type is still incomplete inside its own
    // body.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
};
// Lets the factor stand on the left as well.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static const Vec3 ZERO;
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    static const Size ZERO;
};

// An origin at the minimum corner plus a size. Nothing normalises a negative size: with width -5
// the maximum x lies below the minimum, and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // Touching edges count as intersecting, in line with containsPoint.
    bool intersectsRect(const Rect& r) const;
    // The smallest box around both, even if one of them is empty.
    Rect unionWithRect(const Rect& r) const;
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    bool operator!=(const Rect& r) const { return !equals(r); }

    static const Rect ZERO;
};

// Declared early because the Color3B constructors refer to both types before their definitions.
struct Color4B;
struct Color4F;

// Opaque colour in bytes, white by default.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    // Drops alpha without blending it in: a half-transparent red becomes full red.
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

// Straight, not premultiplied, byte colour; the default is opaque white.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color4B(const Color3B& c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Each channel is clamped to 0..1 and rounded, so values outside that range are lost.
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

// Float colour with 1 as full strength. Nothing clamps the channels here; that happens on
// conversion to bytes.
struct Color4F {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Alpha becomes 1, since the source has none.
    explicit Color4F(const Color3B& c);
    explicit Color4F(const Color4B& c);
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, so a builder sets only the entries it changes.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    // With a = 2, tx = 3 and the other fields at their defaults, (1, 1) becomes (5, 1).
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // First this, then `outer`.
    AffineTransform concat(const AffineTransform& outer) const;
    // Returns the identity when the determinant is exactly zero, so a caller that must notice a
    // flattened map has to test for it first.
    AffineTransform invert() const;
    AffineTransform translate(float x, float y) const;  // translation applied before this
    AffineTransform rotate(float radians) const;        // rotation applied before this
    AffineTransform scale(float sx, float sy) const;    // scaling applied before this

    static const AffineTransform IDENTITY;
};

}  // namespace engine
