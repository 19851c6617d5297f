/*
 * Shows part of a sprite by cutting its quad rather than scaling it. shownRect() turns percentage,
 * midpoint and change rate into a rectangle, makeQuad() intersects that with the sprite's picture
 * and works out matching texture coordinates, and draw() submits the result with the sprite's
 * texture and blend function. The sprite is held but not added as a child, so placement, tint and
 * opacity come from the timer node.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// The shown span along one axis, in 0..1: `fraction` of the whole, centred
// on the midpoint and pushed back inside the picture where it sticks out.
void shownSpan(float midpoint, float fraction, float& low, float& high) {
    // Moving both ends together keeps the length: midpoint 0 with fraction 0.4 starts as -0.2 to
    // 0.2 and becomes 0 to 0.4, while midpoint 0.5 gives 0.3 to 0.7 at once.
    low = midpoint - fraction / 2;
    high = midpoint + fraction / 2;
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    low = std::max(low, 0.0f);
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

uint8_t scaled(uint8_t value, uint8_t factor) {
    // Adding 127 rounds to the nearest value instead of down, and a factor of 255 leaves the value
    // unchanged.
    return static_cast<uint8_t>((static_cast<int>(value) * factor + 127) / 255);
}

}  // namespace

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is read only here, so a sprite that changes size later has to be set again.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::shownRect() const {
    const Size size = getContentSize();
    const float shown = percentage_ / 100;
    // Needed for an axis with rate 0, which would otherwise stay whole even at 0 percent.
    if (shown <= 0)
        return {};
    // A radial timer draws as a bar that grows about its midpoint on both axes.
    const Vec2 rate = type_ == Type::Bar ? rate_ : Vec2{1, 1};
    float minX, maxX, minY, maxY;
    // The rate blends between the whole axis and the shown fraction: at 50 percent, rate 0 gives
    // 1, rate 1 gives 0.5 and rate 0.5 gives 0.75.
    shownSpan(midpoint_.x, lerp(1, shown, rate.x), minX, maxX);
    shownSpan(midpoint_.y, lerp(1, shown, rate.y), minY, maxY);
    return {minX * size.width, minY * size.height, (maxX - minX) * size.width,
            (maxY - minY) * size.height};
}

bool ProgressTimer::makeQuad(const AffineTransform& nodeToWorld, Quad& quad) const {
    if (!sprite_)
        return false;
    Quad whole;
    if (!sprite_->makeQuad(AffineTransform::identity(), whole))
        return false;
    // The sprite's picture in its own space (a trimmed frame covers less
    // than the content rectangle), clipped to the uncovered part.
    const Vec2 low = whole.corners[0].position;
    const Vec2 high = whole.corners[3].position;
    const Rect shown = shownRect();
    const float minX = std::max(low.x, shown.minX());
    const float maxX = std::min(high.x, shown.maxX());
    const float minY = std::max(low.y, shown.minY());
    const float maxY = std::min(high.y, shown.maxY());
    // Besides hiding an empty overlap, this guarantees that width and height are above zero for
    // the divisions below.
    if (minX >= maxX || minY >= maxY)
        return false;
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    const Vec2 corners[4] = {{minX, minY}, {maxX, minY}, {minX, maxY}, {maxX, maxY}};
    const Color3B tint = getColor();
    for (int i = 0; i < 4; ++i) {
        // Position within the picture as a fraction: for a picture from x = 10 to 90 cut at 50, fx
        // is 40 / 80 = 0.5, so the texture is cut halfway too.
        const float fx = (corners[i].x - low.x) / width;
        const float fy = (corners[i].y - low.y) / height;
        const QuadVertex& bl = whole.corners[0];
        const QuadVertex& br = whole.corners[1];
        const QuadVertex& tl = whole.corners[2];
        const QuadVertex& tr = whole.corners[3];
        QuadVertex& out = quad.corners[i];
        out.position = nodeToWorld.apply(corners[i]);
        // Blending all four corners, not just two extremes, also holds for a frame stored turned
        // on its texture, where u changes along the height.
        out.u = lerp(lerp(bl.u, br.u, fx), lerp(tl.u, tr.u, fx), fy);
        out.v = lerp(lerp(bl.v, br.v, fx), lerp(tl.v, tr.v, fx), fy);
        // The bottom-left colour serves all four corners.
        const Color4B base = bl.color;
        out.color = {scaled(base.r, tint.r), scaled(base.g, tint.g), scaled(base.b, tint.b),
                     scaled(base.a, getOpacity())};
    }
    return true;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Quad quad;
    if (makeQuad(nodeToWorld, quad)) {
        renderer.drawQuad(sprite_->getTexture(), quad, sprite_->getBlendFunc());
    }
}

std::string_view ProgressTimer::shownPicture() const {
    return sprite_ ? sprite_->shownPicture() : std::string_view();
}

std::string_view ProgressTimer::shownFrameName() const {
    return sprite_ ? sprite_->shownFrameName() : std::string_view();
}

}  // namespace engine
