// Points, sizes, rectangles, colours and the two transforms of a view, in
// points of the 320 x 480 canvas (x to the right, y downwards).
#pragma once

#include <array>

namespace zvp {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float minX() const { return x; }
    float maxX() const { return x + width; }
    float minY() const { return y; }
    float maxY() const { return y + height; }
    float midX() const { return x + width / 2; }
    float midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // Exclusive on every edge: a point on the border is outside.
    bool containsStrictly(Point p) const { return p.x > x && p.x < x + width && p.y > y && p.y < y + height; }
    // Inclusive of the top-left edges, exclusive of the bottom-right ones.
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1 each; the default is clear
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color rgb255(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
    bool operator==(const Color&) const = default;
};

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // This transform applied after `first`.
    AffineTransform concat(const AffineTransform& first) const;
    // The phone's convention: translate/scale in the transform's own space.
    AffineTransform translated(float x, float y) const { return concat(translation(x, y)); }
    AffineTransform scaled(float sx, float sy) const { return concat(scale(sx, sy)); }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The upright box around the rectangle's four corners once transformed.
    Rect boundingBox(Rect r) const;
    bool isIdentity() const { return *this == AffineTransform{}; }
    bool operator==(const AffineTransform&) const = default;
};

// A 4 x 4 layer transform in the row-vector convention (p' = p M): m41, m42,
// m43 translate, m34 is the perspective term. Drawing projects it onto the
// plane z = 0, where m34 has no effect; it is kept so the data stays exact.
struct Transform3D {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Transform3D identity() { return {}; }
    float& at(int row, int column) { return m[(row - 1) * 4 + (column - 1)]; }  // 1-based like m11..m44
    float at(int row, int column) const { return m[(row - 1) * 4 + (column - 1)]; }
    // Result = other applied first, then this (p' = p other this).
    Transform3D concat(const Transform3D& other) const;
    // Scale and translation in the transform's own space, as the phone's
    // scale/translate calls do: the new step applies before this transform.
    Transform3D scaled(float sx, float sy, float sz) const;
    Transform3D translated(float tx, float ty, float tz) const;
    // The affine part that acts on the plane z = 0.
    AffineTransform affine() const { return {at(1, 1), at(1, 2), at(2, 1), at(2, 2), at(4, 1), at(4, 2)}; }
    bool isIdentity() const { return *this == Transform3D{}; }
    bool operator==(const Transform3D&) const = default;
};

}  // namespace zvp
