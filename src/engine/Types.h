// Small value types of the 2D layer: points, sizes, rectangles, colours and 2D affine transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Supplies 2D code with vectors, sizes, rectangles, byte colours and affine maps, all plain values
// that share no state. Rect is built from a Vec2 and a Size. AffineTransform moves single points
// through apply, and applyToRect sends the four corners of a Rect through apply and boxes the
// results. Default construction gives zero geometry, white colours or the identity map, so a value
// left untouched is still usable.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact float comparison without tolerance: a point sent through a transform and back may
    // compare unequal to where it started.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }

    // Only declared here, because Vec2 is still incomplete inside its own body; the inline
    // constexpr definitions below give the values and let every source that includes the header
    // share one object.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
};
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
// Anchors count y upward, so the top edge is 1 and the bottom edge 0.
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both: x = 10 lies in 0..10 and in 10..20. A negative width or height contains nothing.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B can be passed where a Color4B is expected and becomes opaque.
    constexpr Color4B(Color3B c, std::uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Row-major 2x3 affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults are the identity, which is why empty braces are enough in identity() and
    // inverse().
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): applies o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: moving by 10 in x * scaling by 2 takes x = 1 to 12, while scaling *
        // moving takes it to 22.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane (a scale of 0, say) has no inverse; the identity is
        // returned, so callers get no sign of failure.
        if (det == 0) {
            return {};
        }
        float inv = 1.0f / det;
        // The last two terms undo the translation in the inverted axes. With a = 2, d = 4, tx =
        // 10, ty = 8, det is 8 and the result has a = 0.5, d = 0.25, tx = -5, ty = -2, which takes
        // (12, 12) back to (1, 1).
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    static constexpr AffineTransform identity() { return {}; }
    // The upright box around a rectangle after this map (a rotated rectangle's box grows).
    constexpr Rect applyToRect(const Rect& r) const {
        const Vec2 corners[4] = {apply(r.origin), apply({r.origin.x + r.size.width, r.origin.y}),
                                 apply({r.origin.x, r.origin.y + r.size.height}),
                                 apply({r.origin.x + r.size.width, r.origin.y + r.size.height})};
        // Seeded from a real corner, not from 0, so a box away from the origin is not stretched to
        // it. A quarter turn (a = 0, b = 1, c = -1, d = 0) takes the rectangle 0, 0, 4, 2 to -2,
        // 0, 2, 4.
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& c : corners) {
            x0 = c.x < x0 ? c.x : x0;
            x1 = c.x > x1 ? c.x : x1;
            y0 = c.y < y0 ? c.y : y0;
            y1 = c.y > y1 ? c.y : y1;
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
