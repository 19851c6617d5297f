#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

struct BitmapFontData;
class Texture2D;

// A line (or lines, split at '\n') of text in a bitmap font. Anchored at its
// centre. The content size comes from the glyph metrics: the widest line's
// advances plus kerning, by the line height times the number of lines.
// A font whose pages hold distance fields (its descriptor says so) is drawn
// with the renderer's distance-field shading, sharp at any scale.
// A character the font lacks is skipped, with one log line per character
// the first time this label meets it. A font that cannot be read is
// reported as a missing asset; the label then shows nothing.
class Label : public Node {
public:
    static Label* createWithBMFont(const std::string& fntPath, const std::string& text);
    std::string_view typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    // The font could be read and its pages loaded.
    bool hasFont() const { return font_ != nullptr; }
    // Glyphs laid out for the current text (skipped characters excluded).
    size_t glyphCount() const { return glyphs_.size(); }

    // One laid-out glyph: its rectangle in the label's own space and its
    // texture coordinates on its page.
    struct PlacedGlyph {
        Rect rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        int page = 0;
    };
    const std::vector<PlacedGlyph>& placedGlyphs() const { return glyphs_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The font's first page picture, for selectors.
    std::string_view shownPicture() const override;
    std::string_view shownText() const override { return text_; }

protected:
    Label();
    ~Label() override;

private:
    bool loadFont(const std::string& fntPath);
    void layout();
    void reportMissingGlyph(uint32_t codePoint);

    std::shared_ptr<const BitmapFontData> font_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::string text_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<uint32_t> reportedMissing_;
    // Per-page quad lists reused from frame to frame.
    std::vector<std::vector<Quad>> pageQuads_;
    BlendFunc blend_;
    bool laidOut_ = false;
};

}  // namespace engine
