#pragma once

#include <cmath>

namespace platform {

// Screen geometry in points, single precision, y growing downwards.
struct Point {
    float x { 0 };
    float y { 0 };
    bool operator==(const Point&) const = default;
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

struct Size {
    float width { 0 };
    float height { 0 };
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;

    static Rect make(float x, float y, float w, float h) { return { { x, y }, { w, h } }; }
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty. A positive angle turns +x towards +y, which on a
// screen whose y grows downwards is clockwise: the tools' angle labels read in that sense.
struct AffineTransform {
    float a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };
    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeRotation(float angle)
    {
        float s = std::sin(angle), co = std::cos(angle);
        return { co, s, -s, co, 0, 0 };
    }
    static AffineTransform makeScale(float sx, float sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform makeTranslation(float x, float y) { return { 1, 0, 0, 1, x, y }; }

    bool isIdentity() const { return *this == AffineTransform {}; }
    bool isFinite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx)
            && std::isfinite(ty);
    }
    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // This transform followed by `next`.
    AffineTransform then(const AffineTransform& next) const
    {
        return { a * next.a + b * next.c, a * next.b + b * next.d, c * next.a + d * next.c,
            c * next.b + d * next.d, tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty };
    }
    // The inverse, or nothing usable (identity flagged by ok=false) when singular.
    AffineTransform inverted(bool* ok = nullptr) const
    {
        float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) {
            if (ok)
                *ok = false;
            return {};
        }
        if (ok)
            *ok = true;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return { ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty) };
    }
};

}
