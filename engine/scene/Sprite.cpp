/*
 * Shows a picture, an atlas frame or a plain coloured rectangle as one quad. The setters for
 * textures and frames meet in showFrame, which sets the frame, its rectangle and the content size,
 * and marks the cached local quad stale. The quad is rebuilt on the next draw or makeQuad, and
 * fillQuad then applies the world transform, colour and flip, so moving or tinting a sprite leaves
 * the cache valid. Failed lookups by name are remembered, so the sprite can still report what it
 * was asked to show.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

Sprite::Sprite() {
    // The position of a sprite places its centre.
    setAnchorPoint({0.5f, 0.5f});
}
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& path) {
    auto* sprite = new Sprite();
    sprite->initWithFile(path);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->setSpriteFrame(frameName);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->setTexture(texture);
    sprite->autorelease();
    return sprite;
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    setTexture(path);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    showFrame(frame);
    return true;
}

// Common step behind the frame and texture setters. It leaves fromAtlas_ alone, as only the caller
// knows where the frame came from.
void Sprite::showFrame(SpriteFrame* frame) {
    frame_ = frame;
    solid_ = false;
    localQuadStale_ = true;
    if (!frame) {
        textureRect_ = {};
        setContentSize({});
        return;
    }
    // A real frame replaces any remembered failure; otherwise the shown name would still be the
    // missing one.
    missingPicture_.reset();
    textureRect_ = frame->rect();
    // This is the untrimmed size, so trimming a picture in the atlas does not change the node's
    // layout.
    setContentSize(frame->originalSize());
}

void Sprite::rememberMissing(const std::string& path) {
    // Emptying the sprite first makes it draw nothing; the name is kept only for shownPicture or
    // shownFrameName.
    showFrame(nullptr);
    missingPicture_ = std::make_unique<std::string>(path);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    fromAtlas_ = frame != nullptr;
    showFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    Engine* engine = Engine::current();
    // Without an engine the frame counts as missing too, but nothing is reported.
    SpriteFrame* frame = engine ? engine->spriteFrameCache().spriteFrameByName(frameName) : nullptr;
    if (!frame) {
        if (engine)
            engine->reportMissingAsset(frameName, "no atlas frame of that name");
        // Set even on failure, so the missing name comes back from shownFrameName and not from
        // shownPicture.
        fromAtlas_ = true;
        rememberMissing(frameName);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(const std::string& path) {
    Engine* engine = Engine::current();
    Texture2D* texture = engine ? engine->textureCache().addImage(path) : nullptr;
    if (!texture) {
        fromAtlas_ = false;
        rememberMissing(path);
        return;
    }
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    fromAtlas_ = false;
    // Sprites showing the same whole picture share its one frame.
    showFrame(texture ? texture->wholeFrame() : nullptr);
}

void Sprite::setTextureRect(const Rect& rect) {
    // With no frame to cut from, the rectangle becomes a solid one drawn in the node's colour. The
    // next showFrame ends that.
    if (!frame_)
        solid_ = true;
    textureRect_ = rect;
    localQuadStale_ = true;
    setContentSize(rect.size);
}

std::string_view Sprite::shownPicture() const {
    if (fromAtlas_)
        return {};
    if (missingPicture_)
        return *missingPicture_;
    return frame_ && frame_->texture() ? std::string_view(frame_->texture()->path())
                                       : std::string_view();
}

std::string_view Sprite::shownFrameName() const {
    if (!fromAtlas_)
        return {};
    if (missingPicture_)
        return *missingPicture_;
    return frame_ ? std::string_view(frame_->name()) : std::string_view();
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The local quad can depend on the content size, so it has to be rebuilt.
    localQuadStale_ = true;
}

const Sprite::LocalQuad& Sprite::localQuad() const {
    if (!localQuadStale_)
        return localQuad_;
    // Cleared before the work, so a result that cannot be drawn is cached as well. The early
    // returns below leave the quad reset and not drawable.
    localQuadStale_ = false;
    LocalQuad& local = localQuad_;
    local = {};
    Texture2D* texture = getTexture();
    if (!texture && !solid_)
        return local;
    const Size size = getContentSize();
    // A solid or a part of a texture fills the content size; a whole frame replaces this with its
    // own placement.
    Rect drawn{0, 0, size.width, size.height};
    if (texture) {
        const float textureWidth = static_cast<float>(texture->pixelsWide());
        const float textureHeight = static_cast<float>(texture->pixelsHigh());
        // Guards the divisions below against an empty texture.
        if (textureWidth <= 0 || textureHeight <= 0)
            return local;
        const Rect& area = textureRect_;
        const bool wholeFrame = textureRect_ == frame_->rect();
        // Only the frame's own rectangle is read as turned; one set through setTextureRect is read
        // upright.
        local.rotated = frame_->rotated() && wholeFrame;
        if (wholeFrame) {
            // A trimmed frame sits inside its untrimmed size, moved by its offset.
            const Size original = frame_->originalSize();
            // With original size 100 x 80, area 60 x 40 and offset (5, -10), the quad starts at x
            // = 40 / 2 + 5 = 25 and y = 40 / 2 - 10 = 10, and ends at (85, 50).
            drawn = {(original.width - area.size.width) / 2 + frame_->offset().x,
                     (original.height - area.size.height) / 2 + frame_->offset().y, area.size.width,
                     area.size.height};
        }
        // The area's size is that of the upright picture, so a turned frame swaps its sides in the
        // texture. A 60 x 40 frame at (10, 20) in a 200 x 100 texture spans 40 across and 60 down:
        // u from 0.05 to 0.25, v from 0.2 to 0.8.
        const float across = local.rotated ? area.size.height : area.size.width;
        const float down = local.rotated ? area.size.width : area.size.height;
        local.u0 = area.minX() / textureWidth;
        local.u1 = (area.minX() + across) / textureWidth;
        local.v0 = area.minY() / textureHeight;
        local.v1 = (area.minY() + down) / textureHeight;
    }
    local.minX = drawn.minX();
    local.minY = drawn.minY();
    local.maxX = drawn.maxX();
    local.maxY = drawn.maxY();
    local.drawable = true;
    return local;
}

inline void Sprite::fillQuad(const LocalQuad& local, const AffineTransform& nodeToWorld,
                             Quad& quad) const {
    // Corners: bottom-left, bottom-right, top-left, top-right of the picture.
    const Vec2 corners[4] = {{local.minX, local.minY},
                             {local.maxX, local.minY},
                             {local.minX, local.maxY},
                             {local.maxX, local.maxY}};
    const float u0 = local.u0, u1 = local.u1, v0 = local.v0, v1 = local.v1;
    // Texture coordinates have v growing downwards (image rows top first).
    float us[4] = {u0, u1, u0, u1};
    // The bottom corners therefore take the larger v.
    float vs[4] = {v1, v1, v0, v0};
    if (local.rotated) {
        // Stored turned clockwise: the picture's left edge runs along the top.
        const float ru[4] = {u0, u0, u1, u1};
        // Going right in the picture means going down in the texture: bottom-left reads (u0, v0)
        // and bottom-right (u0, v1).
        const float rv[4] = {v0, v1, v0, v1};
        std::copy(ru, ru + 4, us);
        std::copy(rv, rv + 4, vs);
    }
    // Left and right corners trade texture coordinates while their positions stay. Both u and v
    // are swapped because in a turned frame the picture's horizontal runs along v.
    if (isFlippedX()) {
        std::swap(us[0], us[1]);
        std::swap(vs[0], vs[1]);
        std::swap(us[2], us[3]);
        std::swap(vs[2], vs[3]);
    }
    const Color4B color = displayColor();
    for (int i = 0; i < 4; ++i) {
        QuadVertex& corner = quad.corners[i];
        corner.position = nodeToWorld.apply(corners[i]);
        corner.u = us[i];
        corner.v = vs[i];
        corner.color = color;
    }
}

// On false the caller's quad is left untouched.
bool Sprite::makeQuad(const AffineTransform& nodeToWorld, Quad& quad) const {
    const LocalQuad& local = localQuad();
    if (!local.drawable)
        return false;
    fillQuad(local, nodeToWorld, quad);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const LocalQuad& local = localQuad();
    if (!local.drawable)
        return;
    // Built straight into the renderer's batch when it takes quads so.
    if (Quad* inPlace = renderer.appendQuad(getTexture(), blend_)) {
        fillQuad(local, nodeToWorld, *inPlace);
        return;
    }
    // The renderer gave no slot in its batch, so the same quad is built here and handed over.
    Quad quad;
    fillQuad(local, nodeToWorld, quad);
    renderer.drawQuad(getTexture(), quad, blend_);
}

}  // namespace engine
