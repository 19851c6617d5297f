/*
 * Builds, combines and inverts affine transforms, and finds the box around a transformed
 * rectangle.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const float radians = degreesToRadians(degrees);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // At 90 degrees the cosine is 0 and the sine 1, so (1, 0) goes to (0, -1): clockwise with y
    // up.
    return {cosine, -sine, sine, cosine, 0, 0};
}

AffineTransform AffineTransform::after(const AffineTransform& first) const {
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse; identity stands in and avoids dividing
    // by zero.
    if (determinant == 0)
        return identity();
    const float inverse = 1.0f / determinant;
    // Scaling by 2 with tx = 10 has determinant 4 and inverts to scaling by 0.5 with tx = -20 / 4
    // = -5.
    return {d * inverse,
            -b * inverse,
            -c * inverse,
            a * inverse,
            (c * ty - d * tx) * inverse,
            (b * tx - a * ty) * inverse};
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    const Vec2 corners[4] = {apply({rect.minX(), rect.minY()}), apply({rect.maxX(), rect.minY()}),
                             apply({rect.minX(), rect.maxY()}), apply({rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
