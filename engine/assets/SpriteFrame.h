#pragma once

#include <optional>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// A named part of a texture (an atlas frame, or a whole picture).
// `rect` is in texture pixels with the origin at the picture's top-left, and
// its size is the frame's upright (trimmed) size, as the atlas lists it. A
// rotated frame is stored turned 90 degrees clockwise in the texture, so it
// covers rect.size.height pixels across and rect.size.width down from
// rect.origin. `offset` moves the trimmed rect's centre from the centre of
// the untrimmed `originalSize` (y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize, std::string name);
    static SpriteFrame* createWithTexture(Texture2D* texture, std::string name);

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    const std::string& name() const { return name_; }
    // The anchor point the atlas gives the frame (format-3 atlases may), if any.
    const std::optional<Vec2>& anchor() const { return anchor_; }
    void setAnchor(std::optional<Vec2> anchor) { anchor_ = anchor; }

protected:
    ~SpriteFrame() override;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
    std::optional<Vec2> anchor_;
};

}  // namespace engine
