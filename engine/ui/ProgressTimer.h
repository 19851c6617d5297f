#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// A progress bar over a sprite: shows the part of the sprite that the
// percentage uncovers. Its content size is the sprite's, and it is anchored
// at its centre like a sprite.
//
// Bar type: the midpoint says where the bar grows from (in 0..1 of the
// sprite), the change rate which axes grow (1) or stay whole (0). Midpoint
// (0, 0) with rate (1, 0) fills from left to right.
// Radial type: draws as a bar grown from the midpoint on both axes (a
// rectangle widening about the midpoint), not as a sweeping wedge.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    std::string_view typeName() const override { return "ProgressTimer"; }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    // The uncovered part, in the sprite's own space (empty at 0 percent).
    Rect shownRect() const;
    // The quad drawn, in the space `nodeToWorld` maps to; false when nothing shows.
    bool makeQuad(const AffineTransform& nodeToWorld, Quad& quad) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string_view shownPicture() const override;
    std::string_view shownFrameName() const override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
