/*
 * Composes affine and 4 x 4 transforms and boxes transformed rectangles. Both concat methods apply
 * their argument first; the 3-D scaled and translated build a one-step matrix and hand it to
 * concat.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>

namespace zvp {

Rect AffineTransform::boundingBox(Rect r) const {
    // Every corner is needed, since a rotation or a negative scale can make any of them the
    // extreme: x scaled by -1 turns {0, 0, 10, 5} into {-10, 0, 10, 5}.
    const Point corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                              apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& first) const {
    // (this after first)(p) = this(first(p))
    return {a * first.a + c * first.b,
            b * first.a + d * first.b,
            a * first.c + c * first.d,
            b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx,
            b * first.tx + d * first.ty + ty};
}

Transform3D Transform3D::concat(const Transform3D& other) const {
    // Row vectors: p' = p * other * this.
    Transform3D result;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            float sum = 0;
            for (int k = 1; k <= 4; ++k) sum += other.at(r, k) * at(k, c);
            result.at(r, c) = sum;
        }
    return result;
}

Transform3D Transform3D::scaled(float sx, float sy, float sz) const {
    Transform3D s;
    s.at(1, 1) = sx;
    s.at(2, 2) = sy;
    s.at(3, 3) = sz;
    return concat(s);
}

Transform3D Transform3D::translated(float tx, float ty, float tz) const {
    Transform3D t;
    // The offset sits in the fourth row and is itself transformed by this matrix: after a scale of
    // 2, a tx of 5 moves by 10.
    t.at(4, 1) = tx;
    t.at(4, 2) = ty;
    t.at(4, 3) = tz;
    return concat(t);
}

}  // namespace zvp
