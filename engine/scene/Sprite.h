#pragma once

#include <memory>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

struct Quad;

// A picture: a whole image file, a named atlas frame, or (empty, given a
// texture rectangle) a solid rectangle in its colour. Anchored at its centre.
// A picture that cannot be loaded is reported once and the sprite shows
// nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& path);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool initWithFile(const std::string& path);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool init() override;
    std::string_view typeName() const override { return "Sprite"; }

    // Shows the frame: its texture, rectangle and untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setTexture(const std::string& path);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->texture() : nullptr; }

    // A rectangle of the current texture (the whole sprite when there is
    // none); the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void setContentSize(const Size& size) override;

    std::string_view shownPicture() const override;
    std::string_view shownFrameName() const override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The quad this sprite draws, in the space `nodeToWorld` maps to.
    bool makeQuad(const AffineTransform& nodeToWorld, Quad& quad) const;

protected:
    Sprite();
    ~Sprite() override;

private:
    // What of the quad does not move with the sprite: the picture's
    // rectangle in the sprite's own space and its texture coordinates, made
    // again only after the frame, the texture rectangle or the content size
    // changed. Flip, colour and opacity are applied as the quad is made.
    struct LocalQuad {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool rotated = false;   // stored turned clockwise in its atlas
        bool drawable = false;  // a texture with pixels, or a solid rectangle
    };

    void showFrame(SpriteFrame* frame);
    void rememberMissing(const std::string& path);
    const LocalQuad& localQuad() const;
    void fillQuad(const LocalQuad& local, const AffineTransform& nodeToWorld, Quad& quad) const;

    // What each frame reads first, then what only changes read.
    RefPtr<SpriteFrame> frame_;
    BlendFunc blend_;
    mutable bool localQuadStale_ = true;
    mutable LocalQuad localQuad_;
    Rect textureRect_;
    bool solid_ = false;      // an empty sprite given a rectangle: a solid quad
    bool fromAtlas_ = false;  // the frame came from the sprite-frame cache
    std::unique_ptr<std::string> missingPicture_;  // a picture that failed to load
};

}  // namespace engine
