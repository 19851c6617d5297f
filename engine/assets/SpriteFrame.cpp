/*
 * Builds sprite frames that hold their texture through a RefPtr, and clears the texture's plain
 * pointer back to its whole-picture frame when that frame is destroyed.
 */
#include "engine/assets/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize, std::string name) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->name_ = std::move(name);
    frame->autorelease();
    return frame;
}

// Members are destroyed after this body has run, so texture_ can still be used here.
SpriteFrame::~SpriteFrame() {
    // The texture's shared whole-picture frame is made again when next asked for.
    if (texture_ && texture_->wholeFrame_ == this)
        texture_->wholeFrame_ = nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, std::string name) {
    if (texture == nullptr)
        return nullptr;
    const Size size = texture->contentSize();
    // A whole picture has nothing trimmed, hence the zero offset and equal sizes.
    return create(texture, Rect({0, 0}, size), false, {0, 0}, size, std::move(name));
}

}  // namespace engine
