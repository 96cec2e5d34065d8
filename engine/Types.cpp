/*
 * Holds the out-of-line part of the engine's value types: the named constants, box tests and
 * unions, conversions between byte and float colours, and the affine algebra. Float colours become
 * bytes through one clamping and rounding helper. The translate, rotate and scale methods each
 * build an elementary map and hand it to concat, so the order of composition is decided there.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {

// The constructors are constexpr, so these constants are ready before any dynamic initialiser runs
// and other static objects may read them.
const Vec2 Vec2::ZERO(0.f, 0.f);
const Vec2 Vec2::ONE(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec3 Vec3::ZERO(0.f, 0.f, 0.f);
const Size Size::ZERO(0.f, 0.f);
const Rect Rect::ZERO(0.f, 0.f, 0.f, 0.f);
const AffineTransform AffineTransform::IDENTITY{};

void Vec2::normalize() {
    float len = length();
    // A zero vector stays zero instead of turning into NaN; (3, 4) has length 5 and becomes (0.6,
    // 0.8).
    if (len > 0.f) {
        x /= len;
        y /= len;
    }
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Boxes are apart only if one ends strictly before the other begins, so boxes that merely
    // share an edge intersect.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: (5, 5, 1, 1) joined with Rect::ZERO gives (0, 0, 6,
// 6).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {
std::uint8_t toByte(float v) {
    v = std::clamp(v, 0.f, 1.f);
    // Adding a half rounds to nearest: 0.5 gives 128. The clamp keeps the cast within a byte.
    return static_cast<std::uint8_t>(v * 255.f + 0.5f);
}
}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}
Color4F::Color4F(const Color3B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(1.f) {}
Color4F::Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);

const Color4F Color4F::WHITE(1.f, 1.f, 1.f, 1.f);
const Color4F Color4F::BLACK(0.f, 0.f, 0.f, 1.f);
const Color4F Color4F::RED(1.f, 0.f, 0.f, 1.f);
const Color4F Color4F::GREEN(0.f, 1.f, 0.f, 1.f);
const Color4F Color4F::BLUE(0.f, 0.f, 1.f, 1.f);
const Color4F Color4F::YELLOW(1.f, 1.f, 0.f, 1.f);
const Color4F Color4F::MAGENTA(1.f, 0.f, 1.f, 1.f);
const Color4F Color4F::ORANGE(1.f, 0.5f, 0.f, 1.f);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1.f);

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, because under rotation or skew any of them can be the
    // outermost.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform t;
    t.a = a * o.a + b * o.c;
    t.b = a * o.b + b * o.d;
    t.c = c * o.a + d * o.c;
    t.d = c * o.b + d * o.d;
    // This map's offset also passes through o: a move by 1 followed by a scale of 2 gives tx = 2.
    t.tx = tx * o.a + ty * o.c + o.tx;
    t.ty = tx * o.b + ty * o.d + o.ty;
    return t;
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the caller gets the identity and no error.
    if (det == 0.f) return IDENTITY;
    float inv = 1.f / det;
    AffineTransform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // The inverse offset is the old offset sent through the inverted linear part and negated.
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

AffineTransform AffineTransform::translate(float x, float y) const {
    AffineTransform m;
    m.tx = x;
    m.ty = y;
    return m.concat(*this);
}

AffineTransform AffineTransform::rotate(float radians) const {
    // Positive turns clockwise (y up).
    float s = std::sin(radians), co = std::cos(radians);
    AffineTransform m;
    // At a quarter turn (1, 0) goes to (0, -1).
    m.a = co;
    m.b = -s;
    m.c = s;
    m.d = co;
    return m.concat(*this);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    AffineTransform m;
    m.a = sx;
    m.d = sy;
    return m.concat(*this);
}

}  // namespace engine
